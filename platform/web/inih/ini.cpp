/*
 * Adapts parseIniLine to the C handler interface.
 */
#include "ini.h"

#include "platform/web/IniLine.h"

extern "C" int ini_parse_string(const char* string, ini_handler handler, void* user) {
    return platform::web::parseIniLine(string ? string : "", [&](const char* name, const char* value) {
        // A handler result of 0 makes the call return 1.
        return handler(user, "", name, value) != 0;
    });
}
