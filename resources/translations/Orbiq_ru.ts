<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>О программе Tavolux</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Copyright (C) Halvex Inc.</source>
        <translation>Copyright (C) Halvex Inc.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>Broadcast</name>
    <message>
        <source>The server cannot be reached.</source>
        <translation>Сервер недоступен.</translation>
    </message>
    <message>
        <source>The server refused the stream.</source>
        <translation>Сервер отклонил трансляцию.</translation>
    </message>
    <message>
        <source>The server rejected the stream key.</source>
        <translation>Сервер отклонил ключ трансляции.</translation>
    </message>
    <message>
        <source>The connection dropped.</source>
        <translation>Соединение прервалось.</translation>
    </message>
    <message>
        <source>The stream cannot be encoded.</source>
        <translation>Трансляцию не удаётся закодировать.</translation>
    </message>
    <message>
        <source>The address is not an rtmp:// or srt:// address.</source>
        <translation>Адрес не является адресом rtmp:// или srt://.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выключено</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Подключение…</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>В эфире</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Переподключение…</translation>
    </message>
    <message>
        <source>Not live.</source>
        <translation>Не в эфире.</translation>
    </message>
    <message>
        <source>The microphone stopped; the stream goes on without sound.</source>
        <translation>Микрофон отключился; трансляция продолжается без звука.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show diagnostic messages.</source>
        <translation>Показывать диагностические сообщения.</translation>
    </message>
    <message>
        <source>Viewer and presentation program for USB document cameras</source>
        <translation>Программа просмотра и презентации для USB-документ-камер</translation>
    </message>
    <message>
        <source>path</source>
        <translation>путь</translation>
    </message>
    <message>
        <source>A film to play, or a photograph or folder of photographs to show.</source>
        <translation>Фильм для воспроизведения или фотография либо папка с фотографиями для показа.</translation>
    </message>
    <message>
        <source>[path]</source>
        <translation>[путь]</translation>
    </message>
    <message>
        <source>Only one film, photograph or folder can be opened.</source>
        <translation>Можно открыть только один фильм, одну фотографию или одну папку.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened as a film, a photograph or a folder of photographs.</source>
        <translation>«%1» невозможно открыть как фильм, фотографию или папку с фотографиями.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>«%1» не существует.</translation>
    </message>
    <message>
        <source>Starting with the live camera.</source>
        <translation>Запуск с живым изображением камеры.</translation>
    </message>
    <message>
        <source>Share the picture to browsers on the network at start-up.</source>
        <translation>Транслировать изображение в браузеры сети при запуске.</translation>
    </message>
    <message>
        <source>port</source>
        <translation>порт</translation>
    </message>
    <message>
        <source>The first port to share on (8090 when not given).</source>
        <translation>Первый порт для трансляции (8090, если не указан).</translation>
    </message>
    <message>
        <source>Tavolux is running already but does not answer. Try again once it has ended.</source>
        <translation>Tavolux уже запущен, но не отвечает. Повторите попытку после его завершения.</translation>
    </message>
    <message>
        <source>address</source>
        <translation>адрес</translation>
    </message>
    <message>
        <source>Go live to a streaming server (rtmp:// or srt://) at start-up; the stream key comes from TAVOLUX_STREAM_KEY or the saved key.</source>
        <translation>При запуске начать трансляцию на сервер потокового вещания (rtmp:// или srt://); ключ трансляции берётся из TAVOLUX_STREAM_KEY или из сохранённого ключа.</translation>
    </message>
    <message>
        <source>--broadcast takes an rtmp://, rtmps:// or srt:// address.</source>
        <translation>--broadcast принимает адрес вида rtmp://, rtmps:// или srt://.</translation>
    </message>
    <message>
        <source>Offer the picture as a camera to video-call programs at start-up.</source>
        <translation>При запуске предлагать изображение программам видеосвязи как камеру.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>Write the sheets on the images named after it into one searchable PDF, without a window.</source>
        <translation>Записать листы с изображений, указанных далее, в один PDF с поиском, без окна.</translation>
    </message>
    <message>
        <source>look</source>
        <translation>вид</translation>
    </message>
    <message>
        <source>The look of scanned pages: colour, grey or document (the default).</source>
        <translation>Вид отсканированных страниц: colour (цвет), grey (оттенки серого) или document (документ, по умолчанию).</translation>
    </message>
    <message>
        <source>--scan needs at least one image.</source>
        <translation>Для --scan нужно хотя бы одно изображение.</translation>
    </message>
    <message>
        <source>--scan-look goes with --scan.</source>
        <translation>--scan-look используется вместе с --scan.</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Press Hold, pick a snapshot below or drop a picture here.</source>
        <translation>Нажмите «Удержать», выберите снимок внизу или перетащите сюда изображение.</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Камера</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>Цветовой эффект</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>Толщина</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Толщина линии</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Цвет линии</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Заливка</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>Фото</translation>
    </message>
    <message>
        <source>Drawing Board</source>
        <translation>Доска</translation>
    </message>
    <message>
        <source>Noting</source>
        <translation>Рисование</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Линия</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Прямоугольник</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>От руки</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Круг</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Стрелка</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Треугольник</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Стереть всё</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>Вырезать фрагмент</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Перемещение</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>Заливка фона</translation>
    </message>
    <message>
        <source>Assisting</source>
        <translation>Эффекты</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Маска</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Эффект</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>Сбросить масштаб</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Автофокус</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>Темнее</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>Ярче</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Повернуть</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Стоп-кадр</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>Записать видео</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Сделать снимок</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>Сначала выберите папку.</translation>
    </message>
    <message>
        <source>All supported media files (*.avi *.mov *.mp4)</source>
        <translation>Все поддерживаемые медиафайлы (*.avi *.mov *.mp4)</translation>
    </message>
    <message>
        <source>The film &quot;%1&quot; cannot be played.</source>
        <translation>Не удаётся воспроизвести видео «%1».</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist any more.</source>
        <translation>Папка «%1» больше не существует.</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Цвет фона</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>В системе не найдено ни одного принтера.</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Маркер</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Open film</source>
        <translation>Открыть видео</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Step back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Step forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Громкость</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Previous photograph</source>
        <translation>Предыдущее фото</translation>
    </message>
    <message>
        <source>Slide show</source>
        <translation>Слайд-шоу</translation>
    </message>
    <message>
        <source>Next photograph</source>
        <translation>Следующее фото</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Миниатюры</translation>
    </message>
    <message>
        <source>Slide show interval</source>
        <translation>Интервал слайд-шоу</translation>
    </message>
    <message>
        <source>Presenting view</source>
        <translation>Режим показа</translation>
    </message>
    <message>
        <source>Leave the presenting view, close the tool window or cancel a shape</source>
        <translation>Выйти из режима показа, закрыть окно инструмента или отменить фигуру</translation>
    </message>
    <message>
        <source>Pan a zoomed picture; previous and next photograph</source>
        <translation>Сдвиг увеличенного изображения; предыдущее и следующее фото</translation>
    </message>
    <message>
        <source>Play and pause the film; start and stop the slide show</source>
        <translation>Воспроизведение и пауза видео; запуск и остановка слайд-шоу</translation>
    </message>
    <message>
        <source>Show the keys</source>
        <translation>Показать клавиши</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Клавиши</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Трансляция</translation>
    </message>
    <message>
        <source>The recording&apos;s folder was deleted during the recording.</source>
        <translation>Папка записи была удалена во время записи.</translation>
    </message>
    <message>
        <source>The disk is full, so the recording has stopped.</source>
        <translation>Диск заполнен, поэтому запись остановлена.</translation>
    </message>
    <message>
        <source>The movie could not be written any further, so the recording has stopped.</source>
        <translation>Не удалось продолжить запись видео, поэтому запись остановлена.</translation>
    </message>
    <message>
        <source>The camera was lost, so the recording has stopped.</source>
        <translation>Связь с камерой потеряна, поэтому запись остановлена.</translation>
    </message>
    <message>
        <source>The movie could not be saved.</source>
        <translation>Не удалось сохранить видео.</translation>
    </message>
    <message>
        <source>The movie was saved to %1.</source>
        <translation>Видео сохранено в %1.</translation>
    </message>
    <message>
        <source>The snapshot could not be saved to %1.</source>
        <translation>Не удалось сохранить снимок в %1.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to record.</source>
        <translation>Камера не подключена, поэтому записывать нечего.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is no picture to save.</source>
        <translation>Камера не подключена, поэтому сохранять нечего.</translation>
    </message>
    <message>
        <source>The camera cannot stream at %1 x %2. It streams at %3 x %4 instead.</source>
        <translation>Камера не может передавать %1 x %2. Вместо этого она передаёт %3 x %4.</translation>
    </message>
    <message>
        <source>The camera is not connected.</source>
        <translation>Камера не подключена.</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Сравнить</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Удержать</translation>
    </message>
    <message>
        <source>The live picture has nothing to hold yet.</source>
        <translation>В живом изображении пока нечего удерживать.</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be shown.</source>
        <translation>Изображение «%1» невозможно показать.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to hold.</source>
        <translation>Камера не подключена, поэтому удерживать нечего.</translation>
    </message>
    <message>
        <source>The picture is being shared; its viewers will lose it.</source>
        <translation>Изображение транслируется; зрители его потеряют.</translation>
    </message>
    <message>
        <source>A recording is running; it will be stopped and kept.</source>
        <translation>Идёт запись; она будет остановлена и сохранена.</translation>
    </message>
    <message>
        <source>The drawing on the photograph has not been saved.</source>
        <translation>Рисунок на фотографии не сохранён.</translation>
    </message>
    <message>
        <source>The drawing on the drawing board has not been saved.</source>
        <translation>Рисунок на доске не сохранён.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close Tavolux?</source>
        <translation>Закрыть Tavolux?</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>Виртуальная камера</translation>
    </message>
    <message>
        <source>Recording without sound, as chosen in the settings.</source>
        <translation>Запись без звука, как выбрано в настройках.</translation>
    </message>
    <message>
        <source>Recording without sound: no microphone was found.</source>
        <translation>Запись без звука: микрофон не найден.</translation>
    </message>
    <message>
        <source>Recording without sound: the microphone did not start.</source>
        <translation>Запись без звука: микрофон не запустился.</translation>
    </message>
    <message>
        <source>Nothing was recorded: the recording was stopped before its first picture.</source>
        <translation>Ничего не записано: запись остановлена до первого кадра.</translation>
    </message>
    <message>
        <source>shared · %1</source>
        <translation>трансляция · %1</translation>
    </message>
    <message>
        <source>Hold or click again for colours and widths</source>
        <translation>Удерживайте или нажмите ещё раз, чтобы выбрать цвет и толщину</translation>
    </message>
    <message>
        <source>Hold or click again for widths</source>
        <translation>Удерживайте или нажмите ещё раз, чтобы выбрать толщину</translation>
    </message>
    <message>
        <source>Hold or click again for the font, colour and size</source>
        <translation>Удерживайте или нажмите ещё раз, чтобы выбрать шрифт, цвет и размер</translation>
    </message>
    <message>
        <source>Drawing tools: hold or click again for colours and widths</source>
        <translation>Инструменты рисования: удерживайте или нажмите ещё раз, чтобы выбрать цвет и толщину</translation>
    </message>
    <message>
        <source>Check its cable, and that no other program is using the camera.</source>
        <translation>Проверьте кабель и не занята ли камера другой программой.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds no photographs.</source>
        <translation>В папке «%1» нет фотографий.</translation>
    </message>
    <message>
        <source>The virtual camera stopped: %1</source>
        <translation>Виртуальная камера остановлена: %1</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>Трансляция</translation>
    </message>
    <message>
        <source>Enter the streaming server&apos;s address in the settings first.</source>
        <translation>Сначала введите адрес сервера трансляции в настройках.</translation>
    </message>
    <message>
        <source>Broadcast: %1</source>
        <translation>Трансляция: %1</translation>
    </message>
    <message>
        <source>Scan pages</source>
        <translation>Сканировать страницы</translation>
    </message>
    <message>
        <source>Take the page while scanning</source>
        <translation>Взять страницу при сканировании</translation>
    </message>
    <message>
        <source>There is no picture to scan yet.</source>
        <translation>Пока нет изображения для сканирования.</translation>
    </message>
    <message>
        <source>No sheet was found: the whole picture is taken.</source>
        <translation>Лист не найден: берётся всё изображение.</translation>
    </message>
    <message>
        <source>The page could not be kept in %1, so it was not added.</source>
        <translation>Страницу не удалось сохранить в %1, поэтому она не добавлена.</translation>
    </message>
    <message>
        <source>Page %1 taken.</source>
        <translation>Страница %1 взята.</translation>
    </message>
    <message>
        <source>There are no pages to save yet.</source>
        <translation>Пока нет страниц для сохранения.</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Сохранить PDF</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Документы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF cannot be written into the folder %1.</source>
        <translation>Невозможно записать PDF в папку %1.</translation>
    </message>
    <message>
        <source>The PDF could not be written to %1.</source>
        <translation>Не удалось записать PDF в %1.</translation>
    </message>
    <message>
        <source>%1 pages saved as %2.</source>
        <translation>Страниц сохранено: %1, файл %2.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Вопрос</translation>
    </message>
    <message>
        <source>The pages of a scan that was not saved are still there. Take them up again?</source>
        <translation>Страницы несохранённого сканирования остались. Восстановить их?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>The pages of the last scan could not be read from %1.</source>
        <translation>Не удалось прочитать страницы последнего сканирования из %1.</translation>
    </message>
    <message>
        <source>The %1 pages of the last scan are back.</source>
        <translation>Страницы последнего сканирования восстановлены: %1.</translation>
    </message>
    <message>
        <source>The microphone stopped: the recording goes on without sound.</source>
        <translation>Микрофон остановился: запись продолжается без звука.</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>Маска</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>waiting for the camera…</source>
        <translation>ожидание камеры…</translation>
    </message>
</context>
<context>
    <name>PhotographSource</name>
    <message>
        <source>The photograph &quot;%1&quot; cannot be read: the file is damaged or holds no picture.</source>
        <translation>Не удаётся прочитать фотографию «%1»: файл повреждён или не содержит изображения.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is damaged: part of the picture is missing.</source>
        <translation>Фотография «%1» повреждена: часть изображения отсутствует.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is too large to be shown.</source>
        <translation>Фотография «%1» слишком велика для показа.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is no longer there, so it cannot be shown again.</source>
        <translation>Фотографии «%1» больше нет, поэтому её нельзя показать снова.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>Линия</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Прямоугольник</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>От руки</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Круг</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Стрелка</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Треугольник</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Маркер</translation>
    </message>
</context>
<context>
    <name>ScanCommand</name>
    <message>
        <source>&quot;%1&quot; is no look: colour, grey or document.</source>
        <translation>«%1» — не вид: colour, grey или document.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a picture: %2</source>
        <translation>«%1» не удаётся прочитать как изображение: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>«%1» не существует.</translation>
    </message>
    <message>
        <source>sheet found</source>
        <translation>лист найден</translation>
    </message>
    <message>
        <source>no sheet found, the whole picture is taken</source>
        <translation>лист не найден, взято всё изображение</translation>
    </message>
    <message>
        <source>page %1 (%2): %3, %4, %5 words</source>
        <translation>страница %1 (%2): %3, %4, слов: %5</translation>
    </message>
</context>
<context>
    <name>ScanPdfWriter</name>
    <message>
        <source>there are no pages</source>
        <translation>нет страниц</translation>
    </message>
    <message>
        <source>text recognition for &quot;%1&quot; is not installed</source>
        <translation>распознавание текста для «%1» не установлено</translation>
    </message>
    <message>
        <source>no folder for the page pictures</source>
        <translation>нет папки для изображений страниц</translation>
    </message>
    <message>
        <source>the PDF cannot be started</source>
        <translation>не удаётся начать PDF</translation>
    </message>
    <message>
        <source>page %1 cannot be read</source>
        <translation>не удаётся прочитать страницу %1</translation>
    </message>
    <message>
        <source>page %1 cannot be written</source>
        <translation>не удаётся записать страницу %1</translation>
    </message>
    <message>
        <source>the PDF cannot be finished</source>
        <translation>не удаётся завершить PDF</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written</source>
        <translation>не удаётся записать «%1»</translation>
    </message>
</context>
<context>
    <name>ScanToolWindow</name>
    <message>
        <source>Colour</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Greys</source>
        <translation>Серый</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Документ</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Сканирование</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>With the drawing and masks</source>
        <translation>С рисунком и масками</translation>
    </message>
    <message>
        <source>Take page</source>
        <translation>Взять</translation>
    </message>
    <message>
        <source>Retake last</source>
        <translation>Переснять</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save PDF as…</source>
        <translation>Сохранить как…</translation>
    </message>
    <message>
        <source>Saving the PDF…</source>
        <translation>PDF сохраняется…</translation>
    </message>
    <message>
        <source>Click the picture or press Enter to take a page.</source>
        <translation>Щёлкните по изображению или нажмите Enter, чтобы взять страницу.</translation>
    </message>
    <message>
        <source>Pages: %1</source>
        <translation>Страниц: %1</translation>
    </message>
    <message>
        <source>%1, still being read: %2</source>
        <translation>%1, ещё читается: %2</translation>
    </message>
    <message>
        <source>No pages yet.</source>
        <translation>Страниц пока нет.</translation>
    </message>
    <message>
        <source>The text of this page is being read.</source>
        <translation>Текст этой страницы распознаётся.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Page %1 could not be deleted from the disk.</source>
        <translation>Не удалось удалить страницу %1 с диска.</translation>
    </message>
    <message>
        <source>Page %1 is still being read; its text comes in a moment.</source>
        <translation>Страница %1 ещё распознаётся; текст скоро будет.</translation>
    </message>
    <message>
        <source>No text was found on page %1.</source>
        <translation>На странице %1 текст не найден.</translation>
    </message>
    <message>
        <source>The text of page %1 is on the clipboard.</source>
        <translation>Текст страницы %1 скопирован в буфер обмена.</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Flicker</source>
        <translation>Мерцание</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Съёмка</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Одиночная</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Серия</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Интервал</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>с</translation>
    </message>
    <message>
        <source>min</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>hr</source>
        <translation>ч</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Снимки в</translation>
    </message>
    <message>
        <source>RecordingSave</source>
        <translation>Видео в</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Using a recording resolution of %1x%2 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>Разрешение %1x%2 может снизить частоту кадров на маломощном компьютере. Продолжить?</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Вопрос</translation>
    </message>
    <message>
        <source>Share quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>Share rate</source>
        <translation>Частота</translation>
    </message>
    <message>
        <source>%1 per second</source>
        <translation>%1 в секунду</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Микрофон</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Веб-камера</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (не подключено)</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Без звука</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>Трансляция</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Stream key</source>
        <translation>Ключ потока</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>saved, type to replace</source>
        <translation>сохранён, введите новый</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Битрейт</translation>
    </message>
    <message>
        <source>%1 Mbit/s</source>
        <translation>%1 Мбит/с</translation>
    </message>
    <message>
        <source>The stream key could not be saved.</source>
        <translation>Не удалось сохранить ключ потока.</translation>
    </message>
    <message>
        <source>The streaming server&apos;s address could not be saved.</source>
        <translation>Не удалось сохранить адрес сервера трансляции.</translation>
    </message>
</context>
<context>
    <name>ShareServer</name>
    <message>
        <source>The system&apos;s random source cannot be read.</source>
        <translation>Не удаётся прочитать системный источник случайных чисел.</translation>
    </message>
    <message>
        <source>Port %1 is in use: %2</source>
        <translation>Порт %1 занят: %2</translation>
    </message>
    <message>
        <source>Ports %1 to %2 are all in use.</source>
        <translation>Все порты с %1 по %2 заняты.</translation>
    </message>
</context>
<context>
    <name>ShareToolWindow</name>
    <message>
        <source>Share</source>
        <translation>Трансляция</translation>
    </message>
    <message>
        <source>Share the picture</source>
        <translation>Транслировать изображение</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Sharing could not start.</source>
        <translation>Не удалось начать трансляцию.</translation>
    </message>
    <message>
        <source>Not sharing.</source>
        <translation>Трансляция выключена.</translation>
    </message>
    <message>
        <source>This computer has no network address that others can reach.</source>
        <translation>У этого компьютера нет сетевого адреса, доступного другим.</translation>
    </message>
    <message>
        <source>Open one of these addresses in a browser on the local network:</source>
        <translation>Откройте один из этих адресов в браузере в локальной сети:</translation>
    </message>
    <message>
        <source>Viewers: %1</source>
        <translation>Зрителей: %1</translation>
    </message>
    <message>
        <source>Show “shared” on the picture while presenting</source>
        <translation>Показывать «трансляция» на изображении во время показа</translation>
    </message>
</context>
<context>
    <name>SnapshotStrip</name>
    <message>
        <source>No snapshots yet.</source>
        <translation>Снимков пока нет.</translation>
    </message>
    <message>
        <source>The snapshot folder cannot be read.</source>
        <translation>Не удаётся прочитать папку снимков.</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
</context>
<context>
    <name>VirtualCamera</name>
    <message>
        <source>No PipeWire runs in this session and no v4l2loopback device exists. Install the package v4l2loopback-dkms and run: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</source>
        <translation>В этом сеансе не запущен PipeWire и нет устройства v4l2loopback. Установите пакет v4l2loopback-dkms и выполните: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</translation>
    </message>
    <message>
        <source>the PipeWire camera &quot;%1&quot;</source>
        <translation>камера PipeWire «%1»</translation>
    </message>
    <message>
        <source>The loopback device %1 went away.</source>
        <translation>Устройство loopback %1 пропало.</translation>
    </message>
</context>
</TS>
