<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>Über Tavolux</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Copyright (C) Halvex Inc.</source>
        <translation>Copyright (C) Halvex Inc.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Broadcast</name>
    <message>
        <source>The server cannot be reached.</source>
        <translation>Der Server ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The server refused the stream.</source>
        <translation>Der Server hat den Stream abgelehnt.</translation>
    </message>
    <message>
        <source>The server rejected the stream key.</source>
        <translation>Der Server hat den Streamschlüssel abgelehnt.</translation>
    </message>
    <message>
        <source>The connection dropped.</source>
        <translation>Die Verbindung ist abgebrochen.</translation>
    </message>
    <message>
        <source>The stream cannot be encoded.</source>
        <translation>Der Stream kann nicht kodiert werden.</translation>
    </message>
    <message>
        <source>The address is not an rtmp:// or srt:// address.</source>
        <translation>Die Adresse ist keine rtmp://- oder srt://-Adresse.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbinden…</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Neu verbinden…</translation>
    </message>
    <message>
        <source>Not live.</source>
        <translation>Nicht live.</translation>
    </message>
    <message>
        <source>The microphone stopped; the stream goes on without sound.</source>
        <translation>Das Mikrofon ist ausgefallen; der Stream läuft ohne Ton weiter.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show diagnostic messages.</source>
        <translation>Diagnosemeldungen anzeigen.</translation>
    </message>
    <message>
        <source>Viewer and presentation program for USB document cameras</source>
        <translation>Betrachter und Präsentationsprogramm für USB-Dokumentenkameras</translation>
    </message>
    <message>
        <source>path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>A film to play, or a photograph or folder of photographs to show.</source>
        <translation>Ein abzuspielender Film oder ein anzuzeigendes Foto oder Fotoordner.</translation>
    </message>
    <message>
        <source>[path]</source>
        <translation>[Pfad]</translation>
    </message>
    <message>
        <source>Only one film, photograph or folder can be opened.</source>
        <translation>Es kann nur ein Film, ein Foto oder ein Ordner geöffnet werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened as a film, a photograph or a folder of photographs.</source>
        <translation>„%1“ kann nicht als Film, Foto oder Fotoordner geöffnet werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>„%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>Starting with the live camera.</source>
        <translation>Start mit dem Livebild der Kamera.</translation>
    </message>
    <message>
        <source>Share the picture to browsers on the network at start-up.</source>
        <translation>Das Bild beim Start an Browser im Netzwerk teilen.</translation>
    </message>
    <message>
        <source>port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>The first port to share on (8090 when not given).</source>
        <translation>Der erste Port zum Teilen (8090, wenn nicht angegeben).</translation>
    </message>
    <message>
        <source>Tavolux is running already but does not answer. Try again once it has ended.</source>
        <translation>Tavolux läuft bereits, antwortet aber nicht. Versuchen Sie es erneut, sobald es beendet ist.</translation>
    </message>
    <message>
        <source>address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Go live to a streaming server (rtmp:// or srt://) at start-up; the stream key comes from TAVOLUX_STREAM_KEY or the saved key.</source>
        <translation>Beim Start live auf einen Streaming-Server senden (rtmp:// oder srt://); der Streamschlüssel kommt aus TAVOLUX_STREAM_KEY oder dem gespeicherten Schlüssel.</translation>
    </message>
    <message>
        <source>--broadcast takes an rtmp://, rtmps:// or srt:// address.</source>
        <translation>--broadcast erwartet eine rtmp://-, rtmps://- oder srt://-Adresse.</translation>
    </message>
    <message>
        <source>Offer the picture as a camera to video-call programs at start-up.</source>
        <translation>Das Bild beim Start als Kamera für Videokonferenzprogramme anbieten.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Write the sheets on the images named after it into one searchable PDF, without a window.</source>
        <translation>Die Blätter auf den danach genannten Bildern ohne Fenster in ein durchsuchbares PDF schreiben.</translation>
    </message>
    <message>
        <source>look</source>
        <translation>Aussehen</translation>
    </message>
    <message>
        <source>The look of scanned pages: colour, grey or document (the default).</source>
        <translation>Das Aussehen gescannter Seiten: colour (Farbe), grey (Graustufen) oder document (Dokument, Voreinstellung).</translation>
    </message>
    <message>
        <source>--scan needs at least one image.</source>
        <translation>--scan braucht mindestens ein Bild.</translation>
    </message>
    <message>
        <source>--scan-look goes with --scan.</source>
        <translation>--scan-look gehört zu --scan.</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Press Hold, pick a snapshot below or drop a picture here.</source>
        <translation>Drücken Sie „Festhalten“, wählen Sie unten einen Schnappschuss oder ziehen Sie ein Bild hierher.</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>Farbeffekt</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Strichstärke</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Strichfarbe</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Füllfarbe</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Drawing Board</source>
        <translation>Tafel</translation>
    </message>
    <message>
        <source>Noting</source>
        <translation>Zeichnen</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Freihand</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radiergummi</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>Ausschnitt kopieren</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>Hintergrund füllen</translation>
    </message>
    <message>
        <source>Assisting</source>
        <translation>Maske/Effekt</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effekt</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>Zoom zurücksetzen</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Autofokus</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>Dunkler</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>Heller</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Standbild</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>Video aufnehmen</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>Bitte wählen Sie zuerst einen Ordner.</translation>
    </message>
    <message>
        <source>All supported media files (*.avi *.mov *.mp4)</source>
        <translation>Alle unterstützten Mediendateien (*.avi *.mov *.mp4)</translation>
    </message>
    <message>
        <source>The film &quot;%1&quot; cannot be played.</source>
        <translation>Das Video „%1“ kann nicht abgespielt werden.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist any more.</source>
        <translation>Der Ordner „%1“ existiert nicht mehr.</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>Auf diesem System wurde kein Drucker gefunden.</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Textmarker</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Open film</source>
        <translation>Video öffnen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Step back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Step forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Previous photograph</source>
        <translation>Vorheriges Foto</translation>
    </message>
    <message>
        <source>Slide show</source>
        <translation>Diashow</translation>
    </message>
    <message>
        <source>Next photograph</source>
        <translation>Nächstes Foto</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturen</translation>
    </message>
    <message>
        <source>Slide show interval</source>
        <translation>Diashow-Intervall</translation>
    </message>
    <message>
        <source>Presenting view</source>
        <translation>Präsentationsansicht</translation>
    </message>
    <message>
        <source>Leave the presenting view, close the tool window or cancel a shape</source>
        <translation>Präsentationsansicht verlassen, Werkzeugfenster schließen oder Form abbrechen</translation>
    </message>
    <message>
        <source>Pan a zoomed picture; previous and next photograph</source>
        <translation>Vergrößertes Bild verschieben; vorheriges und nächstes Foto</translation>
    </message>
    <message>
        <source>Play and pause the film; start and stop the slide show</source>
        <translation>Video abspielen und anhalten; Diashow starten und beenden</translation>
    </message>
    <message>
        <source>Show the keys</source>
        <translation>Tasten anzeigen</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>The recording&apos;s folder was deleted during the recording.</source>
        <translation>Der Aufnahmeordner wurde während der Aufnahme gelöscht.</translation>
    </message>
    <message>
        <source>The disk is full, so the recording has stopped.</source>
        <translation>Der Datenträger ist voll, daher wurde die Aufnahme beendet.</translation>
    </message>
    <message>
        <source>The movie could not be written any further, so the recording has stopped.</source>
        <translation>Das Video konnte nicht weiter geschrieben werden, daher wurde die Aufnahme beendet.</translation>
    </message>
    <message>
        <source>The camera was lost, so the recording has stopped.</source>
        <translation>Die Verbindung zur Kamera ist verloren gegangen, daher wurde die Aufnahme beendet.</translation>
    </message>
    <message>
        <source>The movie could not be saved.</source>
        <translation>Das Video konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The movie was saved to %1.</source>
        <translation>Das Video wurde unter %1 gespeichert.</translation>
    </message>
    <message>
        <source>The snapshot could not be saved to %1.</source>
        <translation>Der Schnappschuss konnte nicht in %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to record.</source>
        <translation>Die Kamera ist nicht angeschlossen, daher gibt es nichts aufzunehmen.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is no picture to save.</source>
        <translation>Die Kamera ist nicht angeschlossen, daher gibt es kein Bild zum Speichern.</translation>
    </message>
    <message>
        <source>The camera cannot stream at %1 x %2. It streams at %3 x %4 instead.</source>
        <translation>Die Kamera kann nicht mit %1 x %2 übertragen. Sie überträgt stattdessen mit %3 x %4.</translation>
    </message>
    <message>
        <source>The camera is not connected.</source>
        <translation>Die Kamera ist nicht angeschlossen.</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Festhalten</translation>
    </message>
    <message>
        <source>The live picture has nothing to hold yet.</source>
        <translation>Das Livebild hat noch nichts zum Festhalten.</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be shown.</source>
        <translation>Das Bild „%1“ kann nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to hold.</source>
        <translation>Die Kamera ist nicht angeschlossen, daher gibt es nichts festzuhalten.</translation>
    </message>
    <message>
        <source>The picture is being shared; its viewers will lose it.</source>
        <translation>Das Bild wird geteilt; seine Zuschauer verlieren es.</translation>
    </message>
    <message>
        <source>A recording is running; it will be stopped and kept.</source>
        <translation>Eine Aufnahme läuft; sie wird beendet und gespeichert.</translation>
    </message>
    <message>
        <source>The drawing on the photograph has not been saved.</source>
        <translation>Die Zeichnung auf dem Foto wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>The drawing on the drawing board has not been saved.</source>
        <translation>Die Zeichnung auf der Tafel wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close Tavolux?</source>
        <translation>Tavolux schließen?</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>Virtuelle Kamera</translation>
    </message>
    <message>
        <source>Recording without sound, as chosen in the settings.</source>
        <translation>Aufnahme ohne Ton, wie in den Einstellungen gewählt.</translation>
    </message>
    <message>
        <source>Recording without sound: no microphone was found.</source>
        <translation>Aufnahme ohne Ton: Es wurde kein Mikrofon gefunden.</translation>
    </message>
    <message>
        <source>Recording without sound: the microphone did not start.</source>
        <translation>Aufnahme ohne Ton: Das Mikrofon ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>Nothing was recorded: the recording was stopped before its first picture.</source>
        <translation>Es wurde nichts aufgenommen: Die Aufnahme wurde vor ihrem ersten Bild beendet.</translation>
    </message>
    <message>
        <source>shared · %1</source>
        <translation>geteilt · %1</translation>
    </message>
    <message>
        <source>Hold or click again for colours and widths</source>
        <translation>Halten oder erneut klicken für Farben und Strichstärken</translation>
    </message>
    <message>
        <source>Hold or click again for widths</source>
        <translation>Halten oder erneut klicken für die Breite</translation>
    </message>
    <message>
        <source>Hold or click again for the font, colour and size</source>
        <translation>Halten oder erneut klicken für Schrift, Farbe und Größe</translation>
    </message>
    <message>
        <source>Drawing tools: hold or click again for colours and widths</source>
        <translation>Zeichenwerkzeuge: halten oder erneut klicken für Farben und Strichstärken</translation>
    </message>
    <message>
        <source>Check its cable, and that no other program is using the camera.</source>
        <translation>Prüfen Sie das Kabel und ob ein anderes Programm die Kamera benutzt.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds no photographs.</source>
        <translation>Der Ordner „%1“ enthält keine Fotos.</translation>
    </message>
    <message>
        <source>The virtual camera stopped: %1</source>
        <translation>Die virtuelle Kamera wurde beendet: %1</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>Übertragung</translation>
    </message>
    <message>
        <source>Enter the streaming server&apos;s address in the settings first.</source>
        <translation>Geben Sie zuerst in den Einstellungen die Adresse des Streaming-Servers ein.</translation>
    </message>
    <message>
        <source>Broadcast: %1</source>
        <translation>Übertragung: %1</translation>
    </message>
    <message>
        <source>Scan pages</source>
        <translation>Seiten scannen</translation>
    </message>
    <message>
        <source>Take the page while scanning</source>
        <translation>Beim Scannen die Seite aufnehmen</translation>
    </message>
    <message>
        <source>There is no picture to scan yet.</source>
        <translation>Es gibt noch kein Bild zum Scannen.</translation>
    </message>
    <message>
        <source>No sheet was found: the whole picture is taken.</source>
        <translation>Kein Blatt gefunden: Das ganze Bild wird aufgenommen.</translation>
    </message>
    <message>
        <source>The page could not be kept in %1, so it was not added.</source>
        <translation>Die Seite konnte nicht in %1 gespeichert werden und wurde nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>Page %1 taken.</source>
        <translation>Seite %1 aufgenommen.</translation>
    </message>
    <message>
        <source>There are no pages to save yet.</source>
        <translation>Es gibt noch keine Seiten zum Speichern.</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF speichern</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF-Dokumente (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF cannot be written into the folder %1.</source>
        <translation>Das PDF kann nicht in den Ordner %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>The PDF could not be written to %1.</source>
        <translation>Das PDF konnte nicht nach %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>%1 pages saved as %2.</source>
        <translation>%1 Seiten gespeichert als %2.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>The pages of a scan that was not saved are still there. Take them up again?</source>
        <translation>Die Seiten eines nicht gespeicherten Scans sind noch da. Wieder aufnehmen?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>The pages of the last scan could not be read from %1.</source>
        <translation>Die Seiten des letzten Scans konnten nicht aus %1 gelesen werden.</translation>
    </message>
    <message>
        <source>The %1 pages of the last scan are back.</source>
        <translation>Die %1 Seiten des letzten Scans sind wieder da.</translation>
    </message>
    <message>
        <source>The microphone stopped: the recording goes on without sound.</source>
        <translation>Das Mikrofon ist ausgefallen: Die Aufnahme läuft ohne Ton weiter.</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>Maske</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>waiting for the camera…</source>
        <translation>Warten auf die Kamera …</translation>
    </message>
</context>
<context>
    <name>PhotographSource</name>
    <message>
        <source>The photograph &quot;%1&quot; cannot be read: the file is damaged or holds no picture.</source>
        <translation>Das Foto „%1“ kann nicht gelesen werden: Die Datei ist beschädigt oder enthält kein Bild.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is damaged: part of the picture is missing.</source>
        <translation>Das Foto „%1“ ist beschädigt: Ein Teil des Bildes fehlt.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is too large to be shown.</source>
        <translation>Das Foto „%1“ ist zu groß, um angezeigt zu werden.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is no longer there, so it cannot be shown again.</source>
        <translation>Das Foto „%1“ ist nicht mehr vorhanden und kann daher nicht wieder angezeigt werden.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Freihand</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radiergummi</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Textmarker</translation>
    </message>
</context>
<context>
    <name>ScanCommand</name>
    <message>
        <source>&quot;%1&quot; is no look: colour, grey or document.</source>
        <translation>„%1“ ist kein Aussehen: colour, grey oder document.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a picture: %2</source>
        <translation>„%1“ kann nicht als Bild gelesen werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>„%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>sheet found</source>
        <translation>Blatt gefunden</translation>
    </message>
    <message>
        <source>no sheet found, the whole picture is taken</source>
        <translation>kein Blatt gefunden, das ganze Bild wird genommen</translation>
    </message>
    <message>
        <source>page %1 (%2): %3, %4, %5 words</source>
        <translation>Seite %1 (%2): %3, %4, %5 Wörter</translation>
    </message>
</context>
<context>
    <name>ScanPdfWriter</name>
    <message>
        <source>there are no pages</source>
        <translation>es gibt keine Seiten</translation>
    </message>
    <message>
        <source>text recognition for &quot;%1&quot; is not installed</source>
        <translation>die Texterkennung für „%1“ ist nicht installiert</translation>
    </message>
    <message>
        <source>no folder for the page pictures</source>
        <translation>kein Ordner für die Seitenbilder</translation>
    </message>
    <message>
        <source>the PDF cannot be started</source>
        <translation>das PDF kann nicht begonnen werden</translation>
    </message>
    <message>
        <source>page %1 cannot be read</source>
        <translation>Seite %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>page %1 cannot be written</source>
        <translation>Seite %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the PDF cannot be finished</source>
        <translation>das PDF kann nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written</source>
        <translation>„%1“ kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>ScanToolWindow</name>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Greys</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scannen</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aussehen</translation>
    </message>
    <message>
        <source>With the drawing and masks</source>
        <translation>Mit Zeichnung und Masken</translation>
    </message>
    <message>
        <source>Take page</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Retake last</source>
        <translation>Letzte neu</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Text kopieren</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF speichern</translation>
    </message>
    <message>
        <source>Save PDF as…</source>
        <translation>Speichern als…</translation>
    </message>
    <message>
        <source>Saving the PDF…</source>
        <translation>Das PDF wird gespeichert…</translation>
    </message>
    <message>
        <source>Click the picture or press Enter to take a page.</source>
        <translation>Klicken Sie ins Bild oder drücken Sie Enter, um eine Seite aufzunehmen.</translation>
    </message>
    <message>
        <source>Pages: %1</source>
        <translation>Seiten: %1</translation>
    </message>
    <message>
        <source>%1, still being read: %2</source>
        <translation>%1, noch gelesen: %2</translation>
    </message>
    <message>
        <source>No pages yet.</source>
        <translation>Noch keine Seiten.</translation>
    </message>
    <message>
        <source>The text of this page is being read.</source>
        <translation>Der Text dieser Seite wird gelesen.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Page %1 could not be deleted from the disk.</source>
        <translation>Seite %1 konnte nicht von der Festplatte gelöscht werden.</translation>
    </message>
    <message>
        <source>Page %1 is still being read; its text comes in a moment.</source>
        <translation>Seite %1 wird noch gelesen; ihr Text kommt gleich.</translation>
    </message>
    <message>
        <source>No text was found on page %1.</source>
        <translation>Auf Seite %1 wurde kein Text gefunden.</translation>
    </message>
    <message>
        <source>The text of page %1 is on the clipboard.</source>
        <translation>Der Text von Seite %1 ist in der Zwischenablage.</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Flicker</source>
        <translation>Netzfrequenz</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Fotomodus</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Einzelbild</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Serienbild</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>hr</source>
        <translation>Std.</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Fotos in</translation>
    </message>
    <message>
        <source>RecordingSave</source>
        <translation>Videos in</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Videos in</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>Using a recording resolution of %1x%2 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>Eine Auflösung von %1x%2 kann auf einem leistungsschwachen PC die Bildrate stark senken. Fortfahren?</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Share quality</source>
        <translation>Teilqualität</translation>
    </message>
    <message>
        <source>Share rate</source>
        <translation>Teilrate</translation>
    </message>
    <message>
        <source>%1 per second</source>
        <translation>%1 pro Sekunde</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Webcam</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (nicht angeschlossen)</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Kein Ton</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>Übertragung</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Stream key</source>
        <translation>Stream-Key</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>saved, type to replace</source>
        <translation>gespeichert, neu eingeben</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>%1 Mbit/s</source>
        <translation>%1 Mbit/s</translation>
    </message>
    <message>
        <source>The stream key could not be saved.</source>
        <translation>Der Stream-Key konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The streaming server&apos;s address could not be saved.</source>
        <translation>Die Adresse des Streaming-Servers konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>ShareServer</name>
    <message>
        <source>The system&apos;s random source cannot be read.</source>
        <translation>Die Zufallsquelle des Systems kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Port %1 is in use: %2</source>
        <translation>Port %1 ist belegt: %2</translation>
    </message>
    <message>
        <source>Ports %1 to %2 are all in use.</source>
        <translation>Die Ports %1 bis %2 sind alle belegt.</translation>
    </message>
</context>
<context>
    <name>ShareToolWindow</name>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Share the picture</source>
        <translation>Bild teilen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Sharing could not start.</source>
        <translation>Das Teilen konnte nicht beginnen.</translation>
    </message>
    <message>
        <source>Not sharing.</source>
        <translation>Es wird nicht geteilt.</translation>
    </message>
    <message>
        <source>This computer has no network address that others can reach.</source>
        <translation>Dieser Computer hat keine Netzwerkadresse, die andere erreichen können.</translation>
    </message>
    <message>
        <source>Open one of these addresses in a browser on the local network:</source>
        <translation>Öffnen Sie eine dieser Adressen in einem Browser im lokalen Netzwerk:</translation>
    </message>
    <message>
        <source>Viewers: %1</source>
        <translation>Zuschauer: %1</translation>
    </message>
    <message>
        <source>Show “shared” on the picture while presenting</source>
        <translation>Beim Präsentieren „geteilt“ im Bild zeigen</translation>
    </message>
</context>
<context>
    <name>SnapshotStrip</name>
    <message>
        <source>No snapshots yet.</source>
        <translation>Noch keine Schnappschüsse.</translation>
    </message>
    <message>
        <source>The snapshot folder cannot be read.</source>
        <translation>Der Schnappschussordner kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>VirtualCamera</name>
    <message>
        <source>No PipeWire runs in this session and no v4l2loopback device exists. Install the package v4l2loopback-dkms and run: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</source>
        <translation>In dieser Sitzung läuft kein PipeWire, und es gibt kein v4l2loopback-Gerät. Installieren Sie das Paket v4l2loopback-dkms und führen Sie aus: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</translation>
    </message>
    <message>
        <source>the PipeWire camera &quot;%1&quot;</source>
        <translation>die PipeWire-Kamera „%1“</translation>
    </message>
    <message>
        <source>The loopback device %1 went away.</source>
        <translation>Das Loopback-Gerät %1 ist verschwunden.</translation>
    </message>
</context>
</TS>
