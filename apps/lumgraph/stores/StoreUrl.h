#pragma once

#include <string>
#include <string_view>

namespace lumgraph {

// Whether name is a PostgreSQL connection URL (postgresql:// or postgres://).
bool IsPostgresUrl(std::string_view name);

// url as a message may show it: the password in its user part and the
// values of its password= and sslpassword= parameters are "***". Anything
// that is not a URL comes back as it is.
std::string RedactedUrl(std::string_view url);

// message with every secret that url holds (its password, as written and
// percent-decoded) and the PGPASSWORD environment variable's value put as
// "***", for the messages of a library that may quote what it was given.
std::string WithoutSecrets(std::string message, std::string_view url);

}  // namespace lumgraph
