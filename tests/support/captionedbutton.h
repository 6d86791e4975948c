#pragma once

#include <QString>

class ImageButton;
class QWidget;

// The skinned button among window's children whose caption is caption; null when there is none.
ImageButton *captionedButton(QWidget *window, const QString &caption);
