'use strict';

// Reads the picture stream of the page's address and shows each picture as soon as it has
// arrived whole. A stream that breaks (a network that drops for a while, a server too busy) is
// asked for again, at growing intervals; only the program's own word ends the page: the end
// part it sends when sharing stops, or its refusal of this address.
(function () {
    const token = new URLSearchParams(window.location.search).get('t') || '';
    const picture = document.getElementById('picture');
    const ended = document.getElementById('ended');
    const waiting = document.getElementById('waiting');
    const headEnd = [13, 10, 13, 10];
    const firstDelay = 500;
    const longestDelay = 8000;
    let shownUrl = null;
    let delay = firstDelay;

    function findHeadEnd(bytes) {
        for (let i = 0; i + 3 < bytes.length; ++i) {
            if (bytes[i] === headEnd[0] && bytes[i + 1] === headEnd[1] &&
                bytes[i + 2] === headEnd[2] && bytes[i + 3] === headEnd[3])
                return i;
        }
        return -1;
    }

    // A picture as wide as it is high or wider on a screen higher than wide (a phone held
    // upright), or the other way round, is shown turned a quarter, so that it fills the screen.
    function fit() {
        const wide = picture.naturalWidth >= picture.naturalHeight;
        const screenWide = window.innerWidth >= window.innerHeight;
        picture.classList.toggle('turned', picture.naturalWidth > 0 && wide !== screenWide);
    }

    function show(jpeg) {
        const url = URL.createObjectURL(new Blob([jpeg], { type: 'image/jpeg' }));
        const previous = shownUrl;
        shownUrl = url;
        picture.src = url;
        if (previous)
            URL.revokeObjectURL(previous);
        waiting.hidden = true;
        delay = firstDelay;
    }

    function end() {
        picture.hidden = true;
        picture.removeAttribute('src');
        if (shownUrl)
            URL.revokeObjectURL(shownUrl);
        shownUrl = null;
        waiting.hidden = true;
        ended.hidden = false;
    }

    // Shows every whole part at the front of buffer; returns what is left of it, null when the
    // stream cannot be read, or 'ended' at the program's end part.
    function takeParts(buffer) {
        for (;;) {
            const head = findHeadEnd(buffer);
            if (head < 0)
                return buffer;
            const text = new TextDecoder().decode(buffer.subarray(0, head));
            const length = /content-length:\s*(\d+)/i.exec(text);
            if (!length)
                return null;
            const start = head + 4;
            const stop = start + Number(length[1]);
            if (buffer.length < stop)
                return buffer;
            if (/content-type:\s*text\/plain/i.test(text))
                return 'ended';
            show(buffer.slice(start, stop));
            buffer = buffer.subarray(stop);
        }
    }

    // One reading of the stream: 'ended' when the program says sharing has ended, else
    // 'broken'.
    async function read() {
        try {
            const response = await fetch('stream?t=' + encodeURIComponent(token),
                                         { cache: 'no-store' });
            // The program refuses an address whose sharing has ended.
            if (response.status === 403 || response.status === 404)
                return 'ended';
            if (!response.ok || !response.body)
                return 'broken';
            const reader = response.body.getReader();
            let buffer = new Uint8Array(0);
            for (;;) {
                const chunk = await reader.read();
                if (chunk.done)
                    return 'broken';
                const joined = new Uint8Array(buffer.length + chunk.value.length);
                joined.set(buffer);
                joined.set(chunk.value, buffer.length);
                buffer = takeParts(joined);
                if (buffer === 'ended')
                    return 'ended';
                if (!buffer)
                    return 'broken';
            }
        } catch (error) {
            return 'broken';
        }
    }

    async function run() {
        for (;;) {
            if (await read() === 'ended') {
                end();
                return;
            }
            waiting.hidden = false;
            await new Promise(resolve => setTimeout(resolve, delay));
            delay = Math.min(delay * 2, longestDelay);
        }
    }

    picture.addEventListener('load', fit);
    window.addEventListener('resize', fit);
    run();
})();
