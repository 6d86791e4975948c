#include "app/dumpconfig.h"

#include "app/buildoptions.h"

#include <QDebug>

namespace {

// One message whose items are each followed by a blank, as the debug stream spaces them.
void report(std::initializer_list<const char *> items)
{
    QString line;
    for (const char *item : items) {
        line += QLatin1String(item);
        line += QLatin1Char(' ');
    }
    qDebug().noquote().nospace() << line;
}

void group(const char *name)
{
    report({name});
}

void value(const char *text)
{
    report({"\t", text});
}

} // namespace

void DumpConfig()
{
    group("APP_VERSION");
    value(APP_VERSION);

    group("DSP");
#if TYPE_SUNPLUSIT
    value("TYPE_SUNPLUSIT");
#endif

    group("FUNCTION_OPTION");
#if USE_UVC
    value("USE_UVC");
#endif
#if ONE_RESOLUTION_SET
    value("ONE_RESOLUTION_SET");
#endif
#if SUPPORT_8M
    value("SUPPORT_8M");
#endif
#if CUSTOM_VERSION
    value("CUSTOM_VERSION");
#endif

    group("LANGUAGE_INTERFACE");
#if MULTI_LANG
    value("MULTI_LANG");
#endif

    group("MODEL_NAME");
    value(MODEL_NAME);

    group("DEVICE_NAME");
    value(DEVICE_NAME);

    group("PLATFORM");
    // The closing message is one newline alone, so an empty line ends the report.
    qDebug().noquote().nospace() << "\n";
}
