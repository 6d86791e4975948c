#include "widgets/panel.h"

#include "widgets/imagebutton.h"

#include <QFont>
#include <QGridLayout>
#include <QPainter>
#include <QSpacerItem>

#include <algorithm>

Panel::Panel(QWidget *parent)
    : QWidget(parent), topImage(QStringLiteral(":/icons/Background_Sub/ICON_BK_TOP.png")),
      middleImage(QStringLiteral(":/icons/Background_Sub/ICON_BK_MID.png")),
      bottomImage(QStringLiteral(":/icons/Background_Sub/ICON_BK_BOT.png")),
      layout(new QGridLayout(this))
{
    layout->setSpacing(0);
    layout->setMargin(0);
    layout->setContentsMargins(0, 5, 4, 5);
    setFixedWidth(middleImage.width());
}

void Panel::addGroup(QString title)
{
    ImageButton *titleButton = new ImageButton(QStringLiteral("TOOL_TITLE_OPEN"), this, 0, 0);
    connect(titleButton, SIGNAL(clicked()), this, SLOT(toggleGroup()));
    titleButton->setText(title);
    titleButton->setFont(QFont(QStringLiteral("Arial"), 10));
    titleButton->setTextColor(Qt::white);

    groupStarts.append(buttons.size());
    buttons.append(titleButton);
    if (column == 1)
        ++row;
    layout->addWidget(titleButton, row, 0, 1, 2);
    ++row;
    column = 0;
}

void Panel::addButton(ImageButton *button)
{
    buttons.append(button);
    layout->addWidget(button, row, column);
    if (++column == 2) {
        ++row;
        column = 0;
    }
}

void Panel::finishAdding()
{
    if (column == 1)
        ++row;
    layout->addItem(new QSpacerItem(0, 10000, QSizePolicy::Maximum, QSizePolicy::Maximum), row, 0,
                    1, 2);
}

void Panel::finishAdjusting()
{
    for (ImageButton *button : qAsConst(buttons))
        button->setVisible(offers(button));
    for (int start : qAsConst(groupStarts))
        buttons.at(start)->setImage(QStringLiteral("TOOL_TITLE_OPEN"));
    fitButtons();
}

void Panel::setShownWhenDisabled(ImageButton *button)
{
    shownWhenDisabled.insert(button);
}

bool Panel::offers(ImageButton *button) const
{
    return button->isEnabledTo(this) || shownWhenDisabled.contains(button);
}

void Panel::fitButtons()
{
    int titleHeight = 0;
    int memberHeight = 0;
    for (int r = 0; r < layout->rowCount(); ++r) {
        int rowHeight = 0;
        bool titleRow = false;
        for (int c = 0; c < 2; ++c) {
            QLayoutItem *item = layout->itemAtPosition(r, c);
            auto *button = item ? qobject_cast<ImageButton *>(item->widget()) : nullptr;
            if (!button || button->isHidden())
                continue;
            titleRow = groupStarts.contains(buttons.indexOf(button));
            rowHeight = std::max(rowHeight, button->skinSize().height());
        }
        (titleRow ? titleHeight : memberHeight) += rowHeight;
    }
    const QMargins margins = layout->contentsMargins();
    const int room = height() - margins.top() - margins.bottom();
    double scale = 1.0;
    if (memberHeight > 0 && titleHeight + memberHeight > room)
        scale = std::max(0.5, double(room - titleHeight) / memberHeight);
    for (int i = 0; i < buttons.size(); ++i) {
        if (!groupStarts.contains(i))
            buttons.at(i)->setSkinScale(scale);
    }
}

void Panel::toggleGroup()
{
    ImageButton *titleButton = qobject_cast<ImageButton *>(sender());
    const int titleIndex = buttons.indexOf(titleButton);
    const int group = groupStarts.indexOf(titleIndex);
    if (titleIndex < 0 || group < 0)
        return;
    const int first = titleIndex + 1;
    const int last =
        group + 1 < groupStarts.size() ? groupStarts.at(group + 1) - 1 : buttons.size() - 1;

    ImageButton *lastToggled = nullptr;
    for (int i = first; i <= last; ++i) {
        ImageButton *member = buttons.at(i);
        if (!offers(member))
            continue;
        // Hidden means hidden by the panel, so a fold works the same before the panel is shown.
        member->setVisible(member->isHidden());
        lastToggled = member;
    }
    const bool open = lastToggled && !lastToggled->isHidden();
    titleButton->setImage(open ? QStringLiteral("TOOL_TITLE_OPEN")
                               : QStringLiteral("TOOL_TITLE_CLOSE"));
    fitButtons();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, topImage);
    painter.drawImage(0, topImage.height(), scaledMiddleImage);
    painter.drawImage(0, topImage.height() + scaledMiddleImage.height(), bottomImage);
}

void Panel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scaledMiddleImage =
        middleImage.scaled(middleImage.width(), height() - topImage.height() - bottomImage.height(),
                           Qt::IgnoreAspectRatio, Qt::FastTransformation);
    fitButtons();
}
