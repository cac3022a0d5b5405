#pragma once
// What separates a text a user can read from a translation key that reached the
// screen untranslated: keys carry a marker word in front ("tooltip Schärfen",
// "Groupbox Previewgröße", "Message ..."), upper-case data names with underscores
// ("VERSION_NAME TAVRIN", "CODE_HOMEPAGEURL"), a kernel name or a widget word at
// the end ("Timeline Window", "... groupBox"). German source texts are real texts,
// so a German translation may equal its source; a key's translation never may.

#include <QRegularExpression>
#include <QString>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace VisibleText {

inline bool LooksLikeKey(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("^(tooltip|groupbox|message|progress) "),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dataName(QStringLiteral("\\b[A-Z]{2,}_[A-Z]"));
    static const QRegularExpression widgetWord(QStringLiteral(" (Window|groupBox)$"));
    const QString t = text.trimmed();
    return marker.match(t).hasMatch() || dataName.match(t).hasMatch() || widgetWord.match(t).hasMatch() ||
           t.startsWith(QLatin1String("MP_calc"));
}

// A shown text as the user reads it: rich text without its tags.
inline QString Plain(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText().trimmed() : text.trimmed();
}

// A translation that reads as text: not empty and no key (so neither the key it
// translates when that is one, nor a "tooltip ..." left over). The placeholders the
// program fills before it shows a text ("CODE_HOMEPAGEURL") are no keys.
inline bool IsRealText(const QString& translation)
{
    static const QRegularExpression placeholder(QStringLiteral("CODE_[A-Z]+"), QRegularExpression::CaseInsensitiveOption);
    const QString t = Plain(QString(translation).remove(placeholder));
    return !t.isEmpty() && !LooksLikeKey(t);
}

} // namespace VisibleText
