<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>À propos de Tavolux</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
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
        <translation>Le serveur est injoignable.</translation>
    </message>
    <message>
        <source>The server refused the stream.</source>
        <translation>Le serveur a refusé le stream.</translation>
    </message>
    <message>
        <source>The server rejected the stream key.</source>
        <translation>Le serveur a rejeté la clé de stream.</translation>
    </message>
    <message>
        <source>The connection dropped.</source>
        <translation>La connexion a été interrompue.</translation>
    </message>
    <message>
        <source>The stream cannot be encoded.</source>
        <translation>Le stream ne peut pas être encodé.</translation>
    </message>
    <message>
        <source>The address is not an rtmp:// or srt:// address.</source>
        <translation>L’adresse n’est pas une adresse rtmp:// ou srt://.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>En direct</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Reconnexion…</translation>
    </message>
    <message>
        <source>Not live.</source>
        <translation>Pas en direct.</translation>
    </message>
    <message>
        <source>The microphone stopped; the stream goes on without sound.</source>
        <translation>Le microphone s’est arrêté ; le stream continue sans son.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show diagnostic messages.</source>
        <translation>Afficher les messages de diagnostic.</translation>
    </message>
    <message>
        <source>Viewer and presentation program for USB document cameras</source>
        <translation>Visionneuse et programme de présentation pour caméras de documents USB</translation>
    </message>
    <message>
        <source>path</source>
        <translation>chemin</translation>
    </message>
    <message>
        <source>A film to play, or a photograph or folder of photographs to show.</source>
        <translation>Un film à lire, ou une photo ou un dossier de photos à afficher.</translation>
    </message>
    <message>
        <source>[path]</source>
        <translation>[chemin]</translation>
    </message>
    <message>
        <source>Only one film, photograph or folder can be opened.</source>
        <translation>Un seul film, une seule photo ou un seul dossier peut être ouvert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened as a film, a photograph or a folder of photographs.</source>
        <translation>« %1 » ne peut pas être ouvert comme film, photo ou dossier de photos.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>« %1 » n’existe pas.</translation>
    </message>
    <message>
        <source>Starting with the live camera.</source>
        <translation>Démarrage avec l’image en direct de la caméra.</translation>
    </message>
    <message>
        <source>Share the picture to browsers on the network at start-up.</source>
        <translation>Partager l’image avec les navigateurs du réseau au démarrage.</translation>
    </message>
    <message>
        <source>port</source>
        <translation>port</translation>
    </message>
    <message>
        <source>The first port to share on (8090 when not given).</source>
        <translation>Le premier port de partage (8090 par défaut).</translation>
    </message>
    <message>
        <source>Tavolux is running already but does not answer. Try again once it has ended.</source>
        <translation>Tavolux est déjà lancé mais ne répond pas. Réessayez une fois qu&apos;il sera fermé.</translation>
    </message>
    <message>
        <source>address</source>
        <translation>adresse</translation>
    </message>
    <message>
        <source>Go live to a streaming server (rtmp:// or srt://) at start-up; the stream key comes from TAVOLUX_STREAM_KEY or the saved key.</source>
        <translation>Diffuser en direct vers un serveur de streaming (rtmp:// ou srt://) au démarrage ; la clé de stream vient de TAVOLUX_STREAM_KEY ou de la clé enregistrée.</translation>
    </message>
    <message>
        <source>--broadcast takes an rtmp://, rtmps:// or srt:// address.</source>
        <translation>--broadcast attend une adresse rtmp://, rtmps:// ou srt://.</translation>
    </message>
    <message>
        <source>Offer the picture as a camera to video-call programs at start-up.</source>
        <translation>Proposer l’image comme caméra aux programmes de visioconférence au démarrage.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>Write the sheets on the images named after it into one searchable PDF, without a window.</source>
        <translation>Écrire les feuilles des images nommées ensuite dans un seul PDF consultable, sans fenêtre.</translation>
    </message>
    <message>
        <source>look</source>
        <translation>aspect</translation>
    </message>
    <message>
        <source>The look of scanned pages: colour, grey or document (the default).</source>
        <translation>L’aspect des pages numérisées : colour (couleur), grey (niveaux de gris) ou document (document, par défaut).</translation>
    </message>
    <message>
        <source>--scan needs at least one image.</source>
        <translation>--scan nécessite au moins une image.</translation>
    </message>
    <message>
        <source>--scan-look goes with --scan.</source>
        <translation>--scan-look s’utilise avec --scan.</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Press Hold, pick a snapshot below or drop a picture here.</source>
        <translation>Appuyez sur Garder, choisissez un instantané ci-dessous ou déposez une image ici.</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Direct</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>Effet de couleur</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>Épaisseur</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Épaisseur</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Couleur du trait</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Drawing Board</source>
        <translation>Tableau blanc</translation>
    </message>
    <message>
        <source>Noting</source>
        <translation>Annoter</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Main levée</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>Copier une zone</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>Remplir le fond</translation>
    </message>
    <message>
        <source>Assisting</source>
        <translation>Masque/Effet</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Masque</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effet</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>Réinitialiser le zoom</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Mise au point auto</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>Moins lumineux</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>Plus lumineux</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Pivoter</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Figer l&apos;image</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>Enregistrer une vidéo</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Prendre un instantané</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>Veuillez d&apos;abord choisir un dossier.</translation>
    </message>
    <message>
        <source>All supported media files (*.avi *.mov *.mp4)</source>
        <translation>Tous les fichiers multimédias pris en charge (*.avi *.mov *.mp4)</translation>
    </message>
    <message>
        <source>The film &quot;%1&quot; cannot be played.</source>
        <translation>La vidéo « %1 » ne peut pas être lue.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist any more.</source>
        <translation>Le dossier « %1 » n’existe plus.</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>Aucune imprimante n&apos;a été trouvée sur ce système.</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Surligneur</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Open film</source>
        <translation>Ouvrir une vidéo</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Step back</source>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Step forward</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ouvrir un dossier</translation>
    </message>
    <message>
        <source>Previous photograph</source>
        <translation>Photo précédente</translation>
    </message>
    <message>
        <source>Slide show</source>
        <translation>Diaporama</translation>
    </message>
    <message>
        <source>Next photograph</source>
        <translation>Photo suivante</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniatures</translation>
    </message>
    <message>
        <source>Slide show interval</source>
        <translation>Intervalle du diaporama</translation>
    </message>
    <message>
        <source>Presenting view</source>
        <translation>Vue de présentation</translation>
    </message>
    <message>
        <source>Leave the presenting view, close the tool window or cancel a shape</source>
        <translation>Quitter la vue de présentation, fermer la fenêtre d’outil ou annuler une forme</translation>
    </message>
    <message>
        <source>Pan a zoomed picture; previous and next photograph</source>
        <translation>Déplacer l’image agrandie ; photo précédente et suivante</translation>
    </message>
    <message>
        <source>Play and pause the film; start and stop the slide show</source>
        <translation>Lire et mettre en pause la vidéo ; lancer et arrêter le diaporama</translation>
    </message>
    <message>
        <source>Show the keys</source>
        <translation>Afficher les touches</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Touches</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>The recording&apos;s folder was deleted during the recording.</source>
        <translation>Le dossier de l’enregistrement a été supprimé pendant l’enregistrement.</translation>
    </message>
    <message>
        <source>The disk is full, so the recording has stopped.</source>
        <translation>Le disque est plein, l’enregistrement s’est donc arrêté.</translation>
    </message>
    <message>
        <source>The movie could not be written any further, so the recording has stopped.</source>
        <translation>La vidéo n’a pas pu être écrite plus loin, l’enregistrement s’est donc arrêté.</translation>
    </message>
    <message>
        <source>The camera was lost, so the recording has stopped.</source>
        <translation>La caméra a été perdue, l’enregistrement s’est donc arrêté.</translation>
    </message>
    <message>
        <source>The movie could not be saved.</source>
        <translation>La vidéo n’a pas pu être enregistrée.</translation>
    </message>
    <message>
        <source>The movie was saved to %1.</source>
        <translation>La vidéo a été enregistrée dans %1.</translation>
    </message>
    <message>
        <source>The snapshot could not be saved to %1.</source>
        <translation>La capture n’a pas pu être enregistrée dans %1.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to record.</source>
        <translation>La caméra n&apos;est pas connectée : il n&apos;y a rien à enregistrer.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is no picture to save.</source>
        <translation>La caméra n&apos;est pas connectée : il n&apos;y a aucune image à enregistrer.</translation>
    </message>
    <message>
        <source>The camera cannot stream at %1 x %2. It streams at %3 x %4 instead.</source>
        <translation>La caméra ne peut pas diffuser en %1 x %2. Elle diffuse en %3 x %4 à la place.</translation>
    </message>
    <message>
        <source>The camera is not connected.</source>
        <translation>La caméra n&apos;est pas connectée.</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Garder</translation>
    </message>
    <message>
        <source>The live picture has nothing to hold yet.</source>
        <translation>L&apos;image en direct n&apos;a encore rien à garder.</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be shown.</source>
        <translation>L&apos;image « %1 » ne peut pas être affichée.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to hold.</source>
        <translation>La caméra n&apos;est pas connectée : il n&apos;y a rien à garder.</translation>
    </message>
    <message>
        <source>The picture is being shared; its viewers will lose it.</source>
        <translation>L&apos;image est partagée : ses spectateurs la perdront.</translation>
    </message>
    <message>
        <source>A recording is running; it will be stopped and kept.</source>
        <translation>Un enregistrement est en cours : il sera arrêté et conservé.</translation>
    </message>
    <message>
        <source>The drawing on the photograph has not been saved.</source>
        <translation>Le dessin sur la photo n&apos;a pas été enregistré.</translation>
    </message>
    <message>
        <source>The drawing on the drawing board has not been saved.</source>
        <translation>Le dessin du tableau blanc n&apos;a pas été enregistré.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close Tavolux?</source>
        <translation>Fermer Tavolux ?</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>Caméra virtuelle</translation>
    </message>
    <message>
        <source>Recording without sound, as chosen in the settings.</source>
        <translation>Enregistrement sans son, comme choisi dans les paramètres.</translation>
    </message>
    <message>
        <source>Recording without sound: no microphone was found.</source>
        <translation>Enregistrement sans son : aucun microphone n&apos;a été trouvé.</translation>
    </message>
    <message>
        <source>Recording without sound: the microphone did not start.</source>
        <translation>Enregistrement sans son : le microphone n&apos;a pas démarré.</translation>
    </message>
    <message>
        <source>Nothing was recorded: the recording was stopped before its first picture.</source>
        <translation>Rien n’a été enregistré : l’enregistrement a été arrêté avant sa première image.</translation>
    </message>
    <message>
        <source>shared · %1</source>
        <translation>partagé · %1</translation>
    </message>
    <message>
        <source>Hold or click again for colours and widths</source>
        <translation>Maintenir ou cliquer à nouveau pour les couleurs et les épaisseurs</translation>
    </message>
    <message>
        <source>Hold or click again for widths</source>
        <translation>Maintenir ou cliquer à nouveau pour la largeur</translation>
    </message>
    <message>
        <source>Hold or click again for the font, colour and size</source>
        <translation>Maintenir ou cliquer à nouveau pour la police, la couleur et la taille</translation>
    </message>
    <message>
        <source>Drawing tools: hold or click again for colours and widths</source>
        <translation>Outils de dessin : maintenir ou cliquer à nouveau pour les couleurs et les épaisseurs</translation>
    </message>
    <message>
        <source>Check its cable, and that no other program is using the camera.</source>
        <translation>Vérifiez le câble, et qu&apos;aucun autre programme n&apos;utilise la caméra.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds no photographs.</source>
        <translation>Le dossier « %1 » ne contient aucune photo.</translation>
    </message>
    <message>
        <source>The virtual camera stopped: %1</source>
        <translation>La caméra virtuelle s’est arrêtée : %1</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>Diffusion</translation>
    </message>
    <message>
        <source>Enter the streaming server&apos;s address in the settings first.</source>
        <translation>Saisissez d&apos;abord l&apos;adresse du serveur de diffusion dans les paramètres.</translation>
    </message>
    <message>
        <source>Broadcast: %1</source>
        <translation>Diffusion : %1</translation>
    </message>
    <message>
        <source>Scan pages</source>
        <translation>Numériser des pages</translation>
    </message>
    <message>
        <source>Take the page while scanning</source>
        <translation>Prendre la page pendant la numérisation</translation>
    </message>
    <message>
        <source>There is no picture to scan yet.</source>
        <translation>Il n’y a pas encore d’image à numériser.</translation>
    </message>
    <message>
        <source>No sheet was found: the whole picture is taken.</source>
        <translation>Aucune feuille trouvée : toute l’image est prise.</translation>
    </message>
    <message>
        <source>The page could not be kept in %1, so it was not added.</source>
        <translation>La page n’a pas pu être conservée dans %1 ; elle n’a pas été ajoutée.</translation>
    </message>
    <message>
        <source>Page %1 taken.</source>
        <translation>Page %1 prise.</translation>
    </message>
    <message>
        <source>There are no pages to save yet.</source>
        <translation>Il n’y a pas encore de pages à enregistrer.</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Enregistrer le PDF</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF cannot be written into the folder %1.</source>
        <translation>Le PDF ne peut pas être écrit dans le dossier %1.</translation>
    </message>
    <message>
        <source>The PDF could not be written to %1.</source>
        <translation>Le PDF n’a pas pu être écrit dans %1.</translation>
    </message>
    <message>
        <source>%1 pages saved as %2.</source>
        <translation>%1 pages enregistrées sous %2.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>The pages of a scan that was not saved are still there. Take them up again?</source>
        <translation>Les pages d’une numérisation non enregistrée sont toujours là. Les reprendre ?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>The pages of the last scan could not be read from %1.</source>
        <translation>Les pages de la dernière numérisation n’ont pas pu être lues dans %1.</translation>
    </message>
    <message>
        <source>The %1 pages of the last scan are back.</source>
        <translation>Les %1 pages de la dernière numérisation sont de retour.</translation>
    </message>
    <message>
        <source>The microphone stopped: the recording goes on without sound.</source>
        <translation>Le microphone s&apos;est arrêté : l&apos;enregistrement continue sans son.</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>Masque</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>waiting for the camera…</source>
        <translation>en attente de la caméra…</translation>
    </message>
</context>
<context>
    <name>PhotographSource</name>
    <message>
        <source>The photograph &quot;%1&quot; cannot be read: the file is damaged or holds no picture.</source>
        <translation>La photo « %1 » ne peut pas être lue : le fichier est endommagé ou ne contient pas d&apos;image.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is damaged: part of the picture is missing.</source>
        <translation>La photo « %1 » est endommagée : une partie de l&apos;image manque.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is too large to be shown.</source>
        <translation>La photo « %1 » est trop grande pour être affichée.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is no longer there, so it cannot be shown again.</source>
        <translation>La photo « %1 » n&apos;existe plus et ne peut donc pas être affichée à nouveau.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Main levée</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Surligneur</translation>
    </message>
</context>
<context>
    <name>ScanCommand</name>
    <message>
        <source>&quot;%1&quot; is no look: colour, grey or document.</source>
        <translation>« %1 » n’est pas un aspect : colour, grey ou document.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a picture: %2</source>
        <translation>« %1 » ne peut pas être lu comme image : %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>« %1 » n’existe pas.</translation>
    </message>
    <message>
        <source>sheet found</source>
        <translation>feuille trouvée</translation>
    </message>
    <message>
        <source>no sheet found, the whole picture is taken</source>
        <translation>aucune feuille trouvée, l’image entière est prise</translation>
    </message>
    <message>
        <source>page %1 (%2): %3, %4, %5 words</source>
        <translation>page %1 (%2) : %3, %4, %5 mots</translation>
    </message>
</context>
<context>
    <name>ScanPdfWriter</name>
    <message>
        <source>there are no pages</source>
        <translation>il n’y a aucune page</translation>
    </message>
    <message>
        <source>text recognition for &quot;%1&quot; is not installed</source>
        <translation>la reconnaissance de texte pour « %1 » n’est pas installée</translation>
    </message>
    <message>
        <source>no folder for the page pictures</source>
        <translation>aucun dossier pour les images des pages</translation>
    </message>
    <message>
        <source>the PDF cannot be started</source>
        <translation>le PDF ne peut pas être commencé</translation>
    </message>
    <message>
        <source>page %1 cannot be read</source>
        <translation>la page %1 ne peut pas être lue</translation>
    </message>
    <message>
        <source>page %1 cannot be written</source>
        <translation>la page %1 ne peut pas être écrite</translation>
    </message>
    <message>
        <source>the PDF cannot be finished</source>
        <translation>le PDF ne peut pas être terminé</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written</source>
        <translation>« %1 » ne peut pas être écrit</translation>
    </message>
</context>
<context>
    <name>ScanToolWindow</name>
    <message>
        <source>Colour</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Greys</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Numériser</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>With the drawing and masks</source>
        <translation>Avec le dessin et les masques</translation>
    </message>
    <message>
        <source>Take page</source>
        <translation>Prendre</translation>
    </message>
    <message>
        <source>Retake last</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copier texte</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save PDF as…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Saving the PDF…</source>
        <translation>Enregistrement du PDF…</translation>
    </message>
    <message>
        <source>Click the picture or press Enter to take a page.</source>
        <translation>Cliquez sur l’image ou appuyez sur Entrée pour prendre une page.</translation>
    </message>
    <message>
        <source>Pages: %1</source>
        <translation>Pages : %1</translation>
    </message>
    <message>
        <source>%1, still being read: %2</source>
        <translation>%1, encore en lecture : %2</translation>
    </message>
    <message>
        <source>No pages yet.</source>
        <translation>Pas encore de pages.</translation>
    </message>
    <message>
        <source>The text of this page is being read.</source>
        <translation>Le texte de cette page est en cours de lecture.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Page %1 could not be deleted from the disk.</source>
        <translation>La page %1 n’a pas pu être supprimée du disque.</translation>
    </message>
    <message>
        <source>Page %1 is still being read; its text comes in a moment.</source>
        <translation>La page %1 est encore en lecture ; son texte arrive bientôt.</translation>
    </message>
    <message>
        <source>No text was found on page %1.</source>
        <translation>Aucun texte trouvé sur la page %1.</translation>
    </message>
    <message>
        <source>The text of page %1 is on the clipboard.</source>
        <translation>Le texte de la page %1 est dans le presse-papiers.</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Flicker</source>
        <translation>Scintillement</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Unique</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Intervalle</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>s</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>hr</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>RecordingSave</source>
        <translation>Vidéos</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Vidéos</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Using a recording resolution of %1x%2 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>Une résolution de %1x%2 peut réduire la fréquence d&apos;images si le PC n&apos;est pas assez puissant. Continuer ?</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Share quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Share rate</source>
        <translation>Cadence</translation>
    </message>
    <message>
        <source>%1 per second</source>
        <translation>%1 par seconde</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Webcam</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activée</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Caméra</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (non connecté)</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Sans son</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>Diffusion</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Stream key</source>
        <translation>Clé de flux</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>saved, type to replace</source>
        <translation>enregistrée ; retaper</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>%1 Mbit/s</source>
        <translation>%1 Mbit/s</translation>
    </message>
    <message>
        <source>The stream key could not be saved.</source>
        <translation>La clé de flux n&apos;a pas pu être enregistrée.</translation>
    </message>
    <message>
        <source>The streaming server&apos;s address could not be saved.</source>
        <translation>L&apos;adresse du serveur de diffusion n&apos;a pas pu être enregistrée.</translation>
    </message>
</context>
<context>
    <name>ShareServer</name>
    <message>
        <source>The system&apos;s random source cannot be read.</source>
        <translation>La source aléatoire du système est illisible.</translation>
    </message>
    <message>
        <source>Port %1 is in use: %2</source>
        <translation>Le port %1 est occupé : %2</translation>
    </message>
    <message>
        <source>Ports %1 to %2 are all in use.</source>
        <translation>Les ports %1 à %2 sont tous occupés.</translation>
    </message>
</context>
<context>
    <name>ShareToolWindow</name>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Share the picture</source>
        <translation>Partager l&apos;image</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Sharing could not start.</source>
        <translation>Le partage n’a pas pu démarrer.</translation>
    </message>
    <message>
        <source>Not sharing.</source>
        <translation>Aucun partage en cours.</translation>
    </message>
    <message>
        <source>This computer has no network address that others can reach.</source>
        <translation>Cet ordinateur n&apos;a aucune adresse réseau accessible aux autres.</translation>
    </message>
    <message>
        <source>Open one of these addresses in a browser on the local network:</source>
        <translation>Ouvrez l&apos;une de ces adresses dans un navigateur du réseau local :</translation>
    </message>
    <message>
        <source>Viewers: %1</source>
        <translation>Spectateurs : %1</translation>
    </message>
    <message>
        <source>Show “shared” on the picture while presenting</source>
        <translation>Afficher « partagé » sur l&apos;image pendant la présentation</translation>
    </message>
</context>
<context>
    <name>SnapshotStrip</name>
    <message>
        <source>No snapshots yet.</source>
        <translation>Aucun instantané pour l&apos;instant.</translation>
    </message>
    <message>
        <source>The snapshot folder cannot be read.</source>
        <translation>Le dossier des instantanés est illisible.</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>VirtualCamera</name>
    <message>
        <source>No PipeWire runs in this session and no v4l2loopback device exists. Install the package v4l2loopback-dkms and run: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</source>
        <translation>Aucun PipeWire ne tourne dans cette session et aucun périphérique v4l2loopback n’existe. Installez le paquet v4l2loopback-dkms et lancez : sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</translation>
    </message>
    <message>
        <source>the PipeWire camera &quot;%1&quot;</source>
        <translation>la caméra PipeWire « %1 »</translation>
    </message>
    <message>
        <source>The loopback device %1 went away.</source>
        <translation>Le périphérique de bouclage %1 a disparu.</translation>
    </message>
</context>
</TS>
