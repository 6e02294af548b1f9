# Doxygen input filter: our headers comment in plain "//" lines, written for
# the reader of the header. This hands those same comments to Doxygen: a
# comment line of its own documents what follows it, a comment after a
# declaration documents that declaration.
s#^\([[:space:]]*\)//\([^/]\)#\1///\2#
s#^\([[:space:]]*\)//$#\1///#
s#\([;{,]\)[[:space:]]*//\([^/]\)#\1 ///<\2#
