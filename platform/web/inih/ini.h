#pragma once
// The browser build's stand-in for libinih's header: the one call the
// settings reader makes, served by platform/web/IniLine.h one line at a time.

extern "C" {

typedef int (*ini_handler)(void* user, const char* section, const char* name, const char* value);
// `string` must be one line (the settings reader passes it line by line).
int ini_parse_string(const char* string, ini_handler handler, void* user);
}
