// What CUPS tells about a print queue: its location, its device address and its paper sources.
#include "print/dialogs/CupsQueue.h"

#ifdef TW_HAVE_CUPS
#include "platform/LibraryCalls.h"

#include <cups/cups.h>
#endif

namespace tw::print {

QString deviceUriForDisplay(const QString& uri)
{
    // scheme://[user[:password]@]host[:port]/… — the rest is left exactly as written
    // (a parsed URL would lower-case names such as usb://Canon/…).
    const qsizetype slashes = uri.indexOf(QStringLiteral("://"));
    if (slashes < 0)
        return uri;
    const qsizetype hostStart = slashes + 3;
    qsizetype authorityEnd = uri.size();
    for (QChar end : {QChar(u'/'), QChar(u'?'), QChar(u'#')}) {
        const qsizetype at = uri.indexOf(end, hostStart);
        if (at >= 0)
            authorityEnd = qMin(authorityEnd, at);
    }
    const qsizetype userEnd = uri.lastIndexOf(QChar(u'@'), authorityEnd - 1);
    if (userEnd < hostStart)
        return uri;
    return uri.left(hostStart) + uri.mid(userEnd + 1);
}

#ifdef TW_HAVE_CUPS

namespace {

// libcups is loaded when a queue is first read, not linked: the editor starts without it (Qt's
// print support loads it too, once printing is first used).
struct CupsCalls {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&cupsFindDestSupported) findDestSupported = nullptr;
    decltype(&cupsLocalizeDestValue) localizeDestValue = nullptr;
    decltype(&ippGetCount) ippCount = nullptr;
    decltype(&ippGetString) ippString = nullptr;
    decltype(&cupsSetPasswordCB2) setPasswordCallback = nullptr;

    bool complete() const
    {
        return getNamedDest && freeDests && getOption && copyDestInfo && freeDestInfo && findDestSupported
            && localizeDestValue && ippCount && ippString && setPasswordCallback;
    }
};

// The calls, or null when libcups cannot be loaded (then there is no queue to read).
const CupsCalls* cups()
{
    static const CupsCalls calls = [] {
        static QLibrary library(QStringLiteral("cups"), 2);
        CupsCalls c;
        if (!library.load())
            return c;
        platform::resolveCall(library, c.getNamedDest, "cupsGetNamedDest");
        platform::resolveCall(library, c.freeDests, "cupsFreeDests");
        platform::resolveCall(library, c.getOption, "cupsGetOption");
        platform::resolveCall(library, c.copyDestInfo, "cupsCopyDestInfo");
        platform::resolveCall(library, c.freeDestInfo, "cupsFreeDestInfo");
        platform::resolveCall(library, c.findDestSupported, "cupsFindDestSupported");
        platform::resolveCall(library, c.localizeDestValue, "cupsLocalizeDestValue");
        platform::resolveCall(library, c.ippCount, "ippGetCount");
        platform::resolveCall(library, c.ippString, "ippGetString");
        platform::resolveCall(library, c.setPasswordCallback, "cupsSetPasswordCB2");
        return c;
    }();
    return calls.complete() ? &calls : nullptr;
}

QString optionText(const CupsCalls& c, const cups_dest_t& dest, const char* name)
{
    return QString::fromUtf8(c.getOption(name, dest.num_options, dest.options));
}

QList<PaperSource> mediaSources(const CupsCalls& c, cups_dest_t* dest)
{
    QList<PaperSource> sources;
    cups_dinfo_t* info = c.copyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info)
        return sources;
    ipp_attribute_t* supported = c.findDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE);
    const int count = supported ? c.ippCount(supported) : 0;
    for (int i = 0; i < count; ++i) {
        const char* keyword = c.ippString(supported, i, nullptr);
        if (!keyword || !*keyword)
            continue;
        const char* label = c.localizeDestValue(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE, keyword);
        const QString key = QString::fromUtf8(keyword);
        sources.append({int(sources.size()) + 1, key, label && *label ? QString::fromUtf8(label) : key});
    }
    c.freeDestInfo(info);
    return sources;
}

const char* noPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

} // namespace

std::optional<CupsQueueInfo> readCupsQueue(const QString& queueName)
{
    const CupsCalls* c = cups();
    if (queueName.isEmpty() || !c)
        return std::nullopt;
    const QByteArray name = queueName.toUtf8();
    cups_dest_t* dest = c->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return std::nullopt;
    CupsQueueInfo queue;
    queue.location = optionText(*c, *dest, "printer-location");
    queue.deviceUri = deviceUriForDisplay(optionText(*c, *dest, "device-uri"));
    queue.sources = mediaSources(*c, dest);
    c->freeDests(1, dest);
    return queue;
}

void refuseCupsPasswordsOnThisThread()
{
    if (const CupsCalls* c = cups())
        c->setPasswordCallback(&noPassword, nullptr);
}

#else

std::optional<CupsQueueInfo> readCupsQueue(const QString&)
{
    return std::nullopt;
}

void refuseCupsPasswordsOnThisThread() {}

#endif

} // namespace tw::print
