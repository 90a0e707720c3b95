// What CUPS tells about a print queue: its location, its device address and its paper sources.
#include "print/dialogs/CupsQueue.h"

#ifdef TW_HAVE_CUPS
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

QString optionText(const cups_dest_t& dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

QList<PaperSource> mediaSources(cups_dest_t* dest)
{
    QList<PaperSource> sources;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info)
        return sources;
    ipp_attribute_t* supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE);
    const int count = supported ? ippGetCount(supported) : 0;
    for (int i = 0; i < count; ++i) {
        const char* keyword = ippGetString(supported, i, nullptr);
        if (!keyword || !*keyword)
            continue;
        const char* label = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE, keyword);
        const QString key = QString::fromUtf8(keyword);
        sources.append({int(sources.size()) + 1, key, label && *label ? QString::fromUtf8(label) : key});
    }
    cupsFreeDestInfo(info);
    return sources;
}

} // namespace

std::optional<CupsQueueInfo> readCupsQueue(const QString& queueName)
{
    if (queueName.isEmpty())
        return std::nullopt;
    const QByteArray name = queueName.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return std::nullopt;
    CupsQueueInfo queue;
    queue.location = optionText(*dest, "printer-location");
    queue.deviceUri = deviceUriForDisplay(optionText(*dest, "device-uri"));
    queue.sources = mediaSources(dest);
    cupsFreeDests(1, dest);
    return queue;
}

#else

std::optional<CupsQueueInfo> readCupsQueue(const QString&)
{
    return std::nullopt;
}

#endif

} // namespace tw::print
