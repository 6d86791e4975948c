#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class ImageButton;
class QGridLayout;

// The tool panel: a column of groups, each opened by a title button and holding image buttons
// two to a row. A click on a title folds its group away or brings it back; only enabled buttons
// are ever shown, and those marked as shown when disabled. When the rows shown are higher than
// the panel, the member buttons shrink alike so that every row fits. Painted from a top, a
// stretched middle and a bottom piece, 135 px wide. GUI thread only.
class Panel : public QWidget
{
    Q_OBJECT

public:
    explicit Panel(QWidget *parent);

    // Starts a new group under a title button of that text.
    void addGroup(QString title);
    // Adds a member to the current group; the panel takes the button as its child.
    void addButton(ImageButton *button);
    // Closes the layout after the last button, so that the buttons stay packed at the top.
    void finishAdding();
    // Shows exactly the enabled buttons and opens every group; called after the enabled state
    // of buttons changed.
    void finishAdjusting();
    // A member that stays in the panel while disabled (a command with nothing to do just now).
    void setShownWhenDisabled(ImageButton *button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    // Folds or unfolds the group of the title button that sent the click.
    void toggleGroup();

private:
    // Whether the panel offers the button: enabled, or shown when disabled.
    bool offers(ImageButton *button) const;
    // Sizes the member buttons so that the rows shown fit the panel's height.
    void fitButtons();

    QImage topImage;
    QImage scaledMiddleImage;
    QImage middleImage;
    QImage bottomImage;
    QGridLayout *layout;
    int row = 0;
    int column = 0;
    QList<ImageButton *> buttons;
    QList<int> groupStarts;
    QSet<ImageButton *> shownWhenDisabled;
};
