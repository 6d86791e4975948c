<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>Tavolux について</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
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
        <translation>サーバーに接続できません。</translation>
    </message>
    <message>
        <source>The server refused the stream.</source>
        <translation>サーバーがストリームを拒否しました。</translation>
    </message>
    <message>
        <source>The server rejected the stream key.</source>
        <translation>サーバーがストリーム キーを拒否しました。</translation>
    </message>
    <message>
        <source>The connection dropped.</source>
        <translation>接続が切れました。</translation>
    </message>
    <message>
        <source>The stream cannot be encoded.</source>
        <translation>ストリームをエンコードできません。</translation>
    </message>
    <message>
        <source>The address is not an rtmp:// or srt:// address.</source>
        <translation>アドレスが rtmp:// または srt:// のアドレスではありません。</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>接続中…</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>ライブ</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>再接続中…</translation>
    </message>
    <message>
        <source>Not live.</source>
        <translation>ライブではありません。</translation>
    </message>
    <message>
        <source>The microphone stopped; the stream goes on without sound.</source>
        <translation>マイクが停止しました。ストリームは音声なしで続行します。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show diagnostic messages.</source>
        <translation>診断メッセージを表示します。</translation>
    </message>
    <message>
        <source>Viewer and presentation program for USB document cameras</source>
        <translation>USB 書画カメラ用のビューアー兼プレゼンテーション プログラム</translation>
    </message>
    <message>
        <source>path</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>A film to play, or a photograph or folder of photographs to show.</source>
        <translation>再生する動画、または表示する写真か写真のフォルダー。</translation>
    </message>
    <message>
        <source>[path]</source>
        <translation>[パス]</translation>
    </message>
    <message>
        <source>Only one film, photograph or folder can be opened.</source>
        <translation>開けるのは動画、写真、フォルダーのいずれか 1 つだけです。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened as a film, a photograph or a folder of photographs.</source>
        <translation>「%1」は動画、写真、写真のフォルダーのいずれとしても開けません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>「%1」は存在しません。</translation>
    </message>
    <message>
        <source>Starting with the live camera.</source>
        <translation>カメラのライブ映像で起動します。</translation>
    </message>
    <message>
        <source>Share the picture to browsers on the network at start-up.</source>
        <translation>起動時に映像をネットワーク上のブラウザーと共有します。</translation>
    </message>
    <message>
        <source>port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>The first port to share on (8090 when not given).</source>
        <translation>共有に使う最初のポート (指定しなければ 8090)。</translation>
    </message>
    <message>
        <source>Tavolux is running already but does not answer. Try again once it has ended.</source>
        <translation>Tavolux はすでに起動していますが、応答しません。終了してからもう一度お試しください。</translation>
    </message>
    <message>
        <source>address</source>
        <translation>アドレス</translation>
    </message>
    <message>
        <source>Go live to a streaming server (rtmp:// or srt://) at start-up; the stream key comes from TAVOLUX_STREAM_KEY or the saved key.</source>
        <translation>起動時にストリーミング サーバー (rtmp:// または srt://) へライブ配信します。ストリーム キーは TAVOLUX_STREAM_KEY または保存済みのキーから読み取ります。</translation>
    </message>
    <message>
        <source>--broadcast takes an rtmp://, rtmps:// or srt:// address.</source>
        <translation>--broadcast には rtmp://、rtmps:// または srt:// のアドレスを指定します。</translation>
    </message>
    <message>
        <source>Offer the picture as a camera to video-call programs at start-up.</source>
        <translation>起動時に画像をビデオ通話プログラム向けのカメラとして提供します。</translation>
    </message>
    <message>
        <source>file</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Write the sheets on the images named after it into one searchable PDF, without a window.</source>
        <translation>後に指定した画像の用紙を、ウィンドウを開かずに検索可能な 1 つの PDF に書き出します。</translation>
    </message>
    <message>
        <source>look</source>
        <translation>仕上がり</translation>
    </message>
    <message>
        <source>The look of scanned pages: colour, grey or document (the default).</source>
        <translation>スキャンしたページの仕上がり: colour (カラー)、grey (グレー)、document (文書、既定)。</translation>
    </message>
    <message>
        <source>--scan needs at least one image.</source>
        <translation>--scan には少なくとも 1 つの画像が必要です。</translation>
    </message>
    <message>
        <source>--scan-look goes with --scan.</source>
        <translation>--scan-look は --scan と一緒に使います。</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Press Hold, pick a snapshot below or drop a picture here.</source>
        <translation>［保持］を押すか、下のスナップショットを選ぶか、ここに画像をドロップしてください。</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>ライブ</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>カラー効果</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>太さ</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>線の太さ</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>線の色</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>塗りつぶし</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>ライブ</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>動画</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>写真</translation>
    </message>
    <message>
        <source>Drawing Board</source>
        <translation>ホワイトボード</translation>
    </message>
    <message>
        <source>Noting</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>四角形</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>フリーハンド</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>円</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>矢印</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>すべて消去</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>切り取り</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>背景の塗りつぶし</translation>
    </message>
    <message>
        <source>Assisting</source>
        <translation>マスク/効果</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>マスク</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>効果</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>調整</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>ズームのリセット</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>オートフォーカス</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>暗く</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>明るく</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>静止</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>録画/撮影</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>録画</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>スナップショット</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>先にフォルダーを選択してください。</translation>
    </message>
    <message>
        <source>All supported media files (*.avi *.mov *.mp4)</source>
        <translation>対応するすべてのメディアファイル (*.avi *.mov *.mp4)</translation>
    </message>
    <message>
        <source>The film &quot;%1&quot; cannot be played.</source>
        <translation>動画「%1」を再生できません。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist any more.</source>
        <translation>フォルダー「%1」はもう存在しません。</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>このシステムにはプリンターがありません。</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>蛍光ペン</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Open film</source>
        <translation>動画を開く</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Step back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Step forward</source>
        <translation>進む</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Previous photograph</source>
        <translation>前の写真</translation>
    </message>
    <message>
        <source>Slide show</source>
        <translation>スライドショー</translation>
    </message>
    <message>
        <source>Next photograph</source>
        <translation>次の写真</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>サムネイル</translation>
    </message>
    <message>
        <source>Slide show interval</source>
        <translation>スライドショーの間隔</translation>
    </message>
    <message>
        <source>Presenting view</source>
        <translation>プレゼンテーション表示</translation>
    </message>
    <message>
        <source>Leave the presenting view, close the tool window or cancel a shape</source>
        <translation>プレゼンテーション表示を終了、ツールウィンドウを閉じる、または図形を取り消す</translation>
    </message>
    <message>
        <source>Pan a zoomed picture; previous and next photograph</source>
        <translation>拡大した画像を移動、前後の写真</translation>
    </message>
    <message>
        <source>Play and pause the film; start and stop the slide show</source>
        <translation>動画の再生と一時停止、スライドショーの開始と停止</translation>
    </message>
    <message>
        <source>Show the keys</source>
        <translation>キー一覧を表示</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>The recording&apos;s folder was deleted during the recording.</source>
        <translation>録画中に録画フォルダーが削除されました。</translation>
    </message>
    <message>
        <source>The disk is full, so the recording has stopped.</source>
        <translation>ディスクがいっぱいのため、録画を停止しました。</translation>
    </message>
    <message>
        <source>The movie could not be written any further, so the recording has stopped.</source>
        <translation>動画をこれ以上書き込めないため、録画を停止しました。</translation>
    </message>
    <message>
        <source>The camera was lost, so the recording has stopped.</source>
        <translation>カメラとの接続が失われたため、録画を停止しました。</translation>
    </message>
    <message>
        <source>The movie could not be saved.</source>
        <translation>動画を保存できませんでした。</translation>
    </message>
    <message>
        <source>The movie was saved to %1.</source>
        <translation>動画は %1 に保存されました。</translation>
    </message>
    <message>
        <source>The snapshot could not be saved to %1.</source>
        <translation>スナップショットを %1 に保存できませんでした。</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to record.</source>
        <translation>カメラが接続されていないため、録画するものがありません。</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is no picture to save.</source>
        <translation>カメラが接続されていないため、保存する画像がありません。</translation>
    </message>
    <message>
        <source>The camera cannot stream at %1 x %2. It streams at %3 x %4 instead.</source>
        <translation>カメラは %1 x %2 で映像を送れません。代わりに %3 x %4 で送ります。</translation>
    </message>
    <message>
        <source>The camera is not connected.</source>
        <translation>カメラが接続されていません。</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比較</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>保持</translation>
    </message>
    <message>
        <source>The live picture has nothing to hold yet.</source>
        <translation>ライブ映像にはまだ保持するものがありません。</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be shown.</source>
        <translation>画像「%1」を表示できません。</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to hold.</source>
        <translation>カメラが接続されていないため、保持するものがありません。</translation>
    </message>
    <message>
        <source>The picture is being shared; its viewers will lose it.</source>
        <translation>画像を共有中です。視聴者には表示されなくなります。</translation>
    </message>
    <message>
        <source>A recording is running; it will be stopped and kept.</source>
        <translation>録画中です。録画は停止され、保存されます。</translation>
    </message>
    <message>
        <source>The drawing on the photograph has not been saved.</source>
        <translation>写真への描き込みは保存されていません。</translation>
    </message>
    <message>
        <source>The drawing on the drawing board has not been saved.</source>
        <translation>ホワイトボードへの描き込みは保存されていません。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Close Tavolux?</source>
        <translation>Tavolux を閉じますか?</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>仮想カメラ</translation>
    </message>
    <message>
        <source>Recording without sound, as chosen in the settings.</source>
        <translation>設定どおり、音声なしで録画しています。</translation>
    </message>
    <message>
        <source>Recording without sound: no microphone was found.</source>
        <translation>音声なしで録画しています：マイクが見つかりません。</translation>
    </message>
    <message>
        <source>Recording without sound: the microphone did not start.</source>
        <translation>音声なしで録画しています：マイクを開始できませんでした。</translation>
    </message>
    <message>
        <source>Nothing was recorded: the recording was stopped before its first picture.</source>
        <translation>何も録画されていません。最初の画像の前に録画が停止されました。</translation>
    </message>
    <message>
        <source>shared · %1</source>
        <translation>共有中 · %1</translation>
    </message>
    <message>
        <source>Hold or click again for colours and widths</source>
        <translation>長押しまたはもう一度クリックで色と太さ</translation>
    </message>
    <message>
        <source>Hold or click again for widths</source>
        <translation>長押しまたはもう一度クリックで太さ</translation>
    </message>
    <message>
        <source>Hold or click again for the font, colour and size</source>
        <translation>長押しまたはもう一度クリックでフォント、色、サイズ</translation>
    </message>
    <message>
        <source>Drawing tools: hold or click again for colours and widths</source>
        <translation>描画ツール：長押しまたはもう一度クリックで色と太さ</translation>
    </message>
    <message>
        <source>Check its cable, and that no other program is using the camera.</source>
        <translation>ケーブルと、ほかのプログラムがカメラを使っていないかを確認してください。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds no photographs.</source>
        <translation>フォルダー「%1」には写真がありません。</translation>
    </message>
    <message>
        <source>The virtual camera stopped: %1</source>
        <translation>仮想カメラが停止しました: %1</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>配信</translation>
    </message>
    <message>
        <source>Enter the streaming server&apos;s address in the settings first.</source>
        <translation>先に設定で配信サーバーのアドレスを入力してください。</translation>
    </message>
    <message>
        <source>Broadcast: %1</source>
        <translation>配信: %1</translation>
    </message>
    <message>
        <source>Scan pages</source>
        <translation>ページをスキャン</translation>
    </message>
    <message>
        <source>Take the page while scanning</source>
        <translation>スキャン中にページを取り込む</translation>
    </message>
    <message>
        <source>There is no picture to scan yet.</source>
        <translation>スキャンする画像がまだありません。</translation>
    </message>
    <message>
        <source>No sheet was found: the whole picture is taken.</source>
        <translation>用紙が見つかりません。画像全体を取り込みます。</translation>
    </message>
    <message>
        <source>The page could not be kept in %1, so it was not added.</source>
        <translation>ページを %1 に保存できなかったため、追加されませんでした。</translation>
    </message>
    <message>
        <source>Page %1 taken.</source>
        <translation>%1 ページ目を取り込みました。</translation>
    </message>
    <message>
        <source>There are no pages to save yet.</source>
        <translation>保存するページがまだありません。</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF を保存</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF 文書 (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF cannot be written into the folder %1.</source>
        <translation>フォルダー %1 に PDF を書き込めません。</translation>
    </message>
    <message>
        <source>The PDF could not be written to %1.</source>
        <translation>PDF を %1 に書き込めませんでした。</translation>
    </message>
    <message>
        <source>%1 pages saved as %2.</source>
        <translation>%1 ページを %2 として保存しました。</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>The pages of a scan that was not saved are still there. Take them up again?</source>
        <translation>保存されなかったスキャンのページが残っています。元に戻しますか？</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>復元</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>破棄</translation>
    </message>
    <message>
        <source>The pages of the last scan could not be read from %1.</source>
        <translation>前回のスキャンのページを %1 から読み込めませんでした。</translation>
    </message>
    <message>
        <source>The %1 pages of the last scan are back.</source>
        <translation>前回のスキャンの %1 ページを復元しました。</translation>
    </message>
    <message>
        <source>The microphone stopped: the recording goes on without sound.</source>
        <translation>マイクが停止しました：録画は音声なしで続きます。</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>マスク</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>waiting for the camera…</source>
        <translation>カメラを待っています…</translation>
    </message>
</context>
<context>
    <name>PhotographSource</name>
    <message>
        <source>The photograph &quot;%1&quot; cannot be read: the file is damaged or holds no picture.</source>
        <translation>写真「%1」を読み込めません。ファイルが壊れているか、画像が含まれていません。</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is damaged: part of the picture is missing.</source>
        <translation>写真「%1」は壊れています。画像の一部がありません。</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is too large to be shown.</source>
        <translation>写真「%1」は大きすぎて表示できません。</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is no longer there, so it cannot be shown again.</source>
        <translation>写真「%1」が見つからないため、再表示できません。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>四角形</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>フリーハンド</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>円</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>矢印</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>蛍光ペン</translation>
    </message>
</context>
<context>
    <name>ScanCommand</name>
    <message>
        <source>&quot;%1&quot; is no look: colour, grey or document.</source>
        <translation>「%1」は仕上がりではありません: colour、grey、document のいずれかです。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a picture: %2</source>
        <translation>「%1」を画像として読み込めません: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>「%1」は存在しません。</translation>
    </message>
    <message>
        <source>sheet found</source>
        <translation>用紙を検出</translation>
    </message>
    <message>
        <source>no sheet found, the whole picture is taken</source>
        <translation>用紙が見つからないため、画像全体を使用</translation>
    </message>
    <message>
        <source>page %1 (%2): %3, %4, %5 words</source>
        <translation>ページ %1 (%2): %3、%4、%5 語</translation>
    </message>
</context>
<context>
    <name>ScanPdfWriter</name>
    <message>
        <source>there are no pages</source>
        <translation>ページがありません</translation>
    </message>
    <message>
        <source>text recognition for &quot;%1&quot; is not installed</source>
        <translation>「%1」の文字認識がインストールされていません</translation>
    </message>
    <message>
        <source>no folder for the page pictures</source>
        <translation>ページ画像用のフォルダーがありません</translation>
    </message>
    <message>
        <source>the PDF cannot be started</source>
        <translation>PDF を開始できません</translation>
    </message>
    <message>
        <source>page %1 cannot be read</source>
        <translation>ページ %1 を読み取れません</translation>
    </message>
    <message>
        <source>page %1 cannot be written</source>
        <translation>ページ %1 を書き込めません</translation>
    </message>
    <message>
        <source>the PDF cannot be finished</source>
        <translation>PDF を完成できません</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written</source>
        <translation>「%1」を書き込めません</translation>
    </message>
</context>
<context>
    <name>ScanToolWindow</name>
    <message>
        <source>Colour</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Greys</source>
        <translation>グレー</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文書</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>スキャン</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>仕上がり</translation>
    </message>
    <message>
        <source>With the drawing and masks</source>
        <translation>描画とマスクを含める</translation>
    </message>
    <message>
        <source>Take page</source>
        <translation>取り込む</translation>
    </message>
    <message>
        <source>Retake last</source>
        <translation>最後を撮り直す</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>ページを削除</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>文字をコピー</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF を保存</translation>
    </message>
    <message>
        <source>Save PDF as…</source>
        <translation>名前を付けて…</translation>
    </message>
    <message>
        <source>Saving the PDF…</source>
        <translation>PDF を保存しています…</translation>
    </message>
    <message>
        <source>Click the picture or press Enter to take a page.</source>
        <translation>画像をクリックするか Enter キーでページを取り込みます。</translation>
    </message>
    <message>
        <source>Pages: %1</source>
        <translation>ページ数: %1</translation>
    </message>
    <message>
        <source>%1, still being read: %2</source>
        <translation>%1、読み取り中: %2</translation>
    </message>
    <message>
        <source>No pages yet.</source>
        <translation>まだページがありません。</translation>
    </message>
    <message>
        <source>The text of this page is being read.</source>
        <translation>このページの文字を読み取っています。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Page %1 could not be deleted from the disk.</source>
        <translation>%1 ページ目をディスクから削除できませんでした。</translation>
    </message>
    <message>
        <source>Page %1 is still being read; its text comes in a moment.</source>
        <translation>%1 ページ目はまだ読み取り中です。まもなく文字が届きます。</translation>
    </message>
    <message>
        <source>No text was found on page %1.</source>
        <translation>%1 ページ目に文字は見つかりませんでした。</translation>
    </message>
    <message>
        <source>The text of page %1 is on the clipboard.</source>
        <translation>%1 ページ目の文字をクリップボードにコピーしました。</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Flicker</source>
        <translation>フリッカー</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>撮影</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>単写</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>連写</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>hr</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>RecordingSave</source>
        <translation>録画保存先</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>録画</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Using a recording resolution of %1x%2 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>解像度 %1x%2 を使用すると、PC の性能によってはフレームレートが低下することがあります。続行しますか？</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Share quality</source>
        <translation>共有の画質</translation>
    </message>
    <message>
        <source>Share rate</source>
        <translation>共有の頻度</translation>
    </message>
    <message>
        <source>%1 per second</source>
        <translation>毎秒 %1 枚</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>マイク</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Web カメラ</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>On</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>カメラ</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>既定の入力</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1（未接続）</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>音声なし</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>配信</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>サーバー</translation>
    </message>
    <message>
        <source>Stream key</source>
        <translation>配信キー</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>saved, type to replace</source>
        <translation>保存済み、入力で置換</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>ビットレート</translation>
    </message>
    <message>
        <source>%1 Mbit/s</source>
        <translation>%1 Mbit/s</translation>
    </message>
    <message>
        <source>The stream key could not be saved.</source>
        <translation>ストリームキーを保存できませんでした。</translation>
    </message>
    <message>
        <source>The streaming server&apos;s address could not be saved.</source>
        <translation>配信サーバーのアドレスを保存できませんでした。</translation>
    </message>
</context>
<context>
    <name>ShareServer</name>
    <message>
        <source>The system&apos;s random source cannot be read.</source>
        <translation>システムの乱数源を読み取れません。</translation>
    </message>
    <message>
        <source>Port %1 is in use: %2</source>
        <translation>ポート %1 は使用中です: %2</translation>
    </message>
    <message>
        <source>Ports %1 to %2 are all in use.</source>
        <translation>ポート %1 から %2 はすべて使用中です。</translation>
    </message>
</context>
<context>
    <name>ShareToolWindow</name>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>Share the picture</source>
        <translation>映像を共有する</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Sharing could not start.</source>
        <translation>共有を開始できませんでした。</translation>
    </message>
    <message>
        <source>Not sharing.</source>
        <translation>共有していません。</translation>
    </message>
    <message>
        <source>This computer has no network address that others can reach.</source>
        <translation>このコンピューターには他の機器から届くネットワークアドレスがありません。</translation>
    </message>
    <message>
        <source>Open one of these addresses in a browser on the local network:</source>
        <translation>ローカルネットワーク上のブラウザーで次のいずれかのアドレスを開いてください:</translation>
    </message>
    <message>
        <source>Viewers: %1</source>
        <translation>視聴者: %1</translation>
    </message>
    <message>
        <source>Show “shared” on the picture while presenting</source>
        <translation>プレゼンテーション中は画像に「共有中」を表示</translation>
    </message>
</context>
<context>
    <name>SnapshotStrip</name>
    <message>
        <source>No snapshots yet.</source>
        <translation>スナップショットはまだありません。</translation>
    </message>
    <message>
        <source>The snapshot folder cannot be read.</source>
        <translation>スナップショットのフォルダーを読み込めません。</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
</context>
<context>
    <name>VirtualCamera</name>
    <message>
        <source>No PipeWire runs in this session and no v4l2loopback device exists. Install the package v4l2loopback-dkms and run: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</source>
        <translation>このセッションでは PipeWire が動いておらず、v4l2loopback デバイスもありません。パッケージ v4l2loopback-dkms をインストールして次を実行してください: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</translation>
    </message>
    <message>
        <source>the PipeWire camera &quot;%1&quot;</source>
        <translation>PipeWire のカメラ「%1」</translation>
    </message>
    <message>
        <source>The loopback device %1 went away.</source>
        <translation>ループバックデバイス %1 がなくなりました。</translation>
    </message>
</context>
</TS>
