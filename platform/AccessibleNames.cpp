// Accessible names where a control's caption does not serve as one.
#include "platform/AccessibleNames.h"

#include <QAbstractButton>
#include <QWidget>

namespace AccessibleNames {

QString spokenCaption(const QString &caption)
{
    QString spoken;
    spoken.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // "&&" is a shown "&"; a single "&" marks the shortcut letter and is not said.
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                spoken += caption.at(++i);
            continue;
        }
        spoken += caption.at(i);
    }
    return spoken.simplified();
}

void nameButtonsByCaption(QWidget *root)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (!button->accessibleName().isEmpty())
            continue;
        const QString spoken = spokenCaption(button->text());
        if (!spoken.isEmpty() && spoken != button->text())
            button->setAccessibleName(spoken);
    }
}

} // namespace AccessibleNames
