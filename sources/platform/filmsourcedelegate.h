#pragma once

#include <QObject>
#include <QString>

class FilmSourcePrivate;

// The GUI-thread end of the film player's bus. The bus handler, on whatever thread the player
// posts from, forwards what matters here through queued calls; the calls of a delegate already
// deleted are dropped with it.
class FilmSourceDelegate : public QObject
{
public:
    explicit FilmSourceDelegate(FilmSourcePrivate *record);

    // GUI thread. The player of the given film generation stopped on an error.
    void playerFailed(quint64 generation, const QString &text);

private:
    FilmSourcePrivate *record;
};
