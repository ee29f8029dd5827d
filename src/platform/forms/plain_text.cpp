#include "platform/forms/plain_text.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace forms {

namespace {

bool isEmoji(char32_t c) {
    return c >= 0x1F000 || (c >= 0x2600 && c <= 0x27BF);
}

// Direction marks and embeddings, zero-width spaces and joiners, the byte-order mark.
bool isInvisible(char32_t c) {
    return c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

} // namespace

std::string oneLine(const std::string& typed) {
    const QList<uint> in = QString::fromStdString(typed).toUcs4();
    QList<uint> out;
    bool blank = false; // a blank waits until something follows it
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            blank = !out.empty();
            continue;
        }
        if (control) continue;
        // A joiner stays inside an emoji sequence (a family is one picture), goes elsewhere.
        const bool joiner =
            c == 0x200D && i > 0 && i + 1 < in.size() && isEmoji(in[i - 1]) && isEmoji(in[i + 1]);
        if (isInvisible(c) && !joiner) continue;
        if (blank) out.append(' ');
        blank = false;
        out.append(c);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(out.constData()), out.size())
        .toStdString();
}

std::string localNow(const char* pattern) {
    return QDateTime::currentDateTime().toString(QString::fromUtf8(pattern)).toStdString();
}

learning::LocalTime localTimeNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    return {learning::Day::fromDate(d.year(), d.month(), d.day()),
            now.time().msecsSinceStartOfDay() / 1000};
}

learning::Day today() {
    return localTimeNow().On;
}

} // namespace forms
