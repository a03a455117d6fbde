// One-line text fields keep one line.
#include "platform/SingleLineFields.h"

#include "format/SingleLineText.h"

#include <QLineEdit>
#include <QValidator>

namespace SingleLineFields {

namespace {

// Cleans the text while the user changes it, before the field takes it and announces it, so
// every signal carries the cleaned text. Text the program sets (setText() leaves the field
// unmodified) passes as it is.
class SingleLineValidator : public QValidator
{
public:
    explicit SingleLineValidator(QLineEdit *field)
        : QValidator(field)
        , m_field(field)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        if (m_field->isModified() && SingleLineText::needsCleaning(input))
            input = SingleLineText::cleaned(input, &pos);
        return Acceptable;
    }

private:
    QLineEdit *m_field;
};

} // namespace

void keep(QLineEdit *field)
{
    if (!field || field->validator())
        return;
    field->setValidator(new SingleLineValidator(field));
}

void keepAll(QWidget *window)
{
    if (!window)
        return;
    for (QLineEdit *field : window->findChildren<QLineEdit *>())
        keep(field);
}

} // namespace SingleLineFields
