// Texts of a quiz made plain: HTML and Markdown as the examinee would read them, without markup.
#pragma once

#include <QString>
#include <QStringList>

namespace PlainText {

// The text an HTML fragment shows: tags left out, entities resolved, white space collapsed to one
// blank, '\n' where the fragment breaks a line (<br>, and between paragraphs, list items, table rows
// and headings that both hold text). The source of every <img> is added to images.
QString fromHtml(const QString &html, QStringList *images = nullptr);
// The text a Markdown fragment shows: emphasis, code marks, heading marks and link targets left out,
// backslash escapes resolved, a single line end a blank, an empty line '\n'. The source of every
// picture ![…](…) is added to images.
QString fromMarkdown(const QString &markdown, QStringList *images = nullptr);
// The text as HTML: &, <, > and " as entities.
QString toHtml(const QString &text);

} // namespace PlainText
