/*
 * Runs "lpstat -p" with a 3000 ms limit and reads each output line on its own. A line starting
 * with the English or Chinese printer keyword names a queue, and other lines are skipped. A queue
 * whose line mentions the disabled word in either language is listed as unavailable. When the run
 * fails, lpstat's error output is kept, or a generic text when that is empty.
 */
#include "print/discovery/desktopqueuediscovery.h"

#include "print/transports/toolrun.h"

#include <QRegularExpression>

namespace {

constexpr int enumerateTimeoutMs = 3000;

// The text after the keyword with leading blanks skipped, up to the next blank.
QString firstWord(const QString &line, int from)
{
    // For example, "printer  lab1 is idle." from index 8 skips the blank and yields "lab1".
    while (from < line.size() && line.at(from) == u' ')
        ++from;
    const int end = line.indexOf(u' ', from);
    // With no blank after the name, the rest of the line is taken.
    return line.mid(from, end < 0 ? -1 : end - from);
}

QString queueName(const QString &line)
{
    const QString english = QStringLiteral("printer ");
    const QString chinese = QStringLiteral("打印机");
    // The English keyword matches in any case; the Chinese one must match exactly.
    if (line.startsWith(english, Qt::CaseInsensitive))
        return firstWord(line, english.size());
    if (!line.startsWith(chinese))
        return {};
    // A Chinese name may hold blanks; the idle word ends it.
    const int idle = line.indexOf(QStringLiteral("闲置"));
    // The name between the keyword and the idle word, trimmed, when at least one character lies
    // between them; otherwise the first word after the keyword.
    if (idle >= chinese.size() + 1)
        return line.mid(chinese.size(), idle - chinese.size()).trimmed();
    return firstWord(line, chinese.size());
}

} // namespace

DesktopQueueDiscovery::DesktopQueueDiscovery(QObject *parent) : IPrinterDiscovery(parent) {}

QList<PrinterDescriptor> DesktopQueueDiscovery::parseQueueList(const QString &output)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    QList<PrinterDescriptor> queues;
    const QStringList lines = output.split(lineBreaks, Qt::SkipEmptyParts);
    for (const QString &printed : lines) {
        // Trimmed first, so leading blanks do not hide the keyword.
        const QString name = queueName(printed.trimmed());
        if (name.isEmpty())
            continue;
        PrinterDescriptor descriptor;
        // The queue name serves as id, display name and driver alike.
        descriptor.id = name;
        descriptor.name = name;
        descriptor.driver = name;
        descriptor.backend = QStringLiteral("desktop");
        descriptor.transportKind = PrinterTransportKind::Queue;
        // The queue is still listed when disabled, only marked unavailable, and "disabled" matches
        // anywhere in the line in any case.
        descriptor.available = !printed.contains(QLatin1String("disabled"), Qt::CaseInsensitive)
                && !printed.contains(QStringLiteral("停用"));
        queues.append(descriptor);
    }
    return queues;
}

QList<PrinterDescriptor> DesktopQueueDiscovery::discover()
{
    // Cleared first, so a successful run reports no earlier error.
    m_lastError.clear();
    const ToolRun lpstat =
            ToolRun::run(QStringLiteral("lpstat"), {QStringLiteral("-p")}, enumerateTimeoutMs);
    if (!lpstat.succeeded) {
        // lpstat's own error text is preferred when it printed one.
        m_lastError = lpstat.standardError.isEmpty()
                ? QStringLiteral("Failed to enumerate desktop printer queues via lpstat.")
                : lpstat.standardError;
        return {};
    }
    return parseQueueList(lpstat.standardOutput);
}
