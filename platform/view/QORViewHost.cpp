#include "QORViewHost.h"

QORViewHost::~QORViewHost() = default;
