#include "sources/platform/filmsourcedelegate.h"

#include "app/logging.h"
#include "sources/filmsource.h"
#include "sources/platform/filmsourceprivate.h"

#include <QDebug>

FilmSourceDelegate::FilmSourceDelegate(FilmSourcePrivate *record) : record(record) {}

void FilmSourceDelegate::playerFailed(quint64 generation, const QString &text)
{
    // A film closed since the message was posted is none of ours any more.
    if (generation != record->generation || !record->isOpen())
        return;
    qCWarning(lcFilm) << "film error" << text;
    record->owner->playbackFailed();
}
