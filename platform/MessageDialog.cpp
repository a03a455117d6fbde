// The message box of both programs: its text wraps, so that no line is ever cut off at the box's edge.
//
// Qt's own message box makes itself at most 1000 pixels and the screen's width less 480 pixels wide
// and gives its label no more room than that, so a label made as wide as its longest line (as the
// system's line-by-line messages want) was cut off at the box's edge on a laptop screen.
#include "platform/MessageDialog.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QtMath>

#include <algorithm>
#include <memory>

namespace {

// A line may break after it although it takes no room: placed after every path separator, so that a
// long path breaks between its folders rather than anywhere.
constexpr char16_t BreakOpportunity = 0x200B;

QString withPathBreaks(const QString &text)
{
    QString shown;
    shown.reserve(text.size() + 16);
    for (const QChar ch : text) {
        shown += ch;
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\'))
            shown += QChar(BreakOpportunity);
    }
    return shown;
}

// A read-only text that looks like a label; what is copied from it is the message without the
// break opportunities, so a copied path is the path.
class MessageText : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        QString text = textCursor().selection().toPlainText();
        text.remove(QChar(BreakOpportunity));
        auto *data = new QMimeData;
        data->setText(text);
        return data;
    }
};

QStyle::StandardPixmap pixmapOf(MessageDialog::Kind kind)
{
    switch (kind) {
    case MessageDialog::Kind::Critical: return QStyle::SP_MessageBoxCritical;
    case MessageDialog::Kind::Question: return QStyle::SP_MessageBoxQuestion;
    case MessageDialog::Kind::Information: break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// What a screen reader says for the box's icon and text.
QString kindName(MessageDialog::Kind kind)
{
    switch (kind) {
    case MessageDialog::Kind::Critical: return QStringLiteral("Fehler");
    case MessageDialog::Kind::Question: return QStringLiteral("Frage");
    case MessageDialog::Kind::Information: break;
    }
    return QStringLiteral("Hinweis");
}

} // namespace

namespace {

// A screen reader reads an alert whole when it appears, without the user looking for it.
QAccessibleInterface *alertInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("MessageDialog") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

MessageDialog::MessageDialog(Kind kind, const QString &title, const QString &text, QDialogButtonBox::StandardButtons buttons,
                             QDialogButtonBox::StandardButton defaultButton, QWidget *parent)
    : QDialog(parent)
{
    static const bool readAsAlert = [] {
        QAccessible::installFactory(alertInterface);
        return true;
    }();
    Q_UNUSED(readAsAlert);
    setWindowTitle(title);
    // The title keeps the blanks a design pads it with; a screen reader says it without them.
    if (title.simplified() != title)
        setAccessibleName(title.simplified());
    setModal(true);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("messageIcon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(pixmapOf(kind), nullptr, this).pixmap(iconSize, iconSize));
    m_icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_text = new MessageText(this);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFocusPolicy(Qt::ClickFocus);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->document()->setDocumentMargin(0);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_text->setPalette(palette);
    m_text->setPlainText(withPathBreaks(text));
    m_text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // A screen reader reads the box's text when the box appears (its description) and from the
    // text field (its value); both are the message as given, without the break opportunities.
    const QString spoken = text.simplified();
    setAccessibleDescription(spoken);
    m_icon->setAccessibleName(kindName(kind));
    m_text->setAccessibleName(kindName(kind) + QStringLiteral("text"));
    m_text->setAccessibleDescription(spoken);

    m_buttons = new QDialogButtonBox(buttons, this);
    m_buttons->setObjectName(QStringLiteral("messageButtons"));
    connect(m_buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton *button) {
        m_answer = m_buttons->standardButton(button);
        accept();
    });
    if (QPushButton *button = m_buttons->button(defaultButton)) {
        button->setDefault(true);
        button->setFocus();
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_icon, 0, 0, Qt::AlignTop);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(m_buttons, 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::fitInto(const QRect &available)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const QMargins margins = grid->contentsMargins();
    const int beside = margins.left() + margins.right() + m_icon->sizeHint().width() + std::max(0, grid->horizontalSpacing());
    const int widest = std::max(available.width() * 4 / 5 - beside, 16 * fontMetrics().averageCharWidth());
    // Below the text: the buttons; around the box: the title bar and frame the window system adds.
    constexpr int WindowFrame = 48;
    const int below = margins.top() + margins.bottom() + std::max(0, grid->verticalSpacing()) + m_buttons->sizeHint().height();
    const int tallest = std::max(available.height() - below - WindowFrame, 4 * fontMetrics().lineSpacing());

    // Measured on a copy of the text: the view lays its own out at the width it is given.
    const std::unique_ptr<QTextDocument> probe(m_text->document()->clone());
    probe->setDefaultFont(m_text->font());
    probe->setDefaultTextOption(m_text->document()->defaultTextOption());
    probe->setDocumentMargin(m_text->document()->documentMargin());
    probe->setTextWidth(-1);
    // A pixel or two over the exact width, so that rounding never wraps a line that fits.
    const int natural = qCeil(probe->idealWidth()) + 2;
    int width = std::min(natural, widest);
    probe->setTextWidth(width);
    int height = qCeil(probe->size().height());
    if (height > tallest) {
        // Too tall for the screen: the text scrolls, beside a scroll bar of its own.
        const int bar = m_text->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_text);
        width = std::min(natural + bar, widest);
        height = tallest;
    }
    m_text->setFixedSize(width, height);
    grid->activate();
}

void MessageDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        const QWidget *anchor = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen *screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
        if (screen)
            fitInto(screen->availableGeometry());
    }
    const bool appearing = visible && !isVisible();
    QDialog::setVisible(visible);
    // The box is also announced as an alert where the platform's bridge passes that on (on Linux
    // the alert role alone makes it read).
    if (appearing && isVisible()) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}
