// The reference page of a large catalogue in Debian's chromium: the page's
// size beside the compiled catalogues', the time to the first screen, and
// the time each search keystroke takes until the answer is painted.
//
//   NODE_PATH=BUILD/tests/browser/node_modules node bench/referencepage.js PAGE.html COMPILED-DIR
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');

const [pagePath, compiledDir] = process.argv.slice(2);
const RUNS = Number(process.env.OXERR_BENCH_RUNS || 5);

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// What each keystroke of these queries takes, typed one character at a time.
const QUERIES = ['0x80400401', '-2143288319', 'M128_S7_ERR_*', 'spindle overtemperature',
                 'hydraulic pump blocked'];

async function measure(browser, url) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 900 });
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load', timeout: 120000 });
    await page.waitForSelector('html[data-ready="true"]', { timeout: 120000 });
    const load = await page.evaluate(() => {
        const mark = (name) => {
            const entries = performance.getEntriesByName(name);
            return entries.length ? entries[0].startTime : null;
        };
        const paint = performance.getEntriesByName('first-contentful-paint');
        return { ready: mark('oxerr-ready'), paint: paint.length ? paint[0].startTime : null,
                 rows: document.querySelectorAll('#rows tr.entry').length };
    });
    await page.waitForFunction(() => performance.getEntriesByName('oxerr-index-ready').length > 0,
                               { timeout: 120000, polling: 50 });
    load.index = await page.evaluate(() => performance.getEntriesByName('oxerr-index-ready')[0].startTime);
    load.wall = Date.now() - started;

    // Each keystroke: from its keydown to the first moment after the next
    // paint, as the page itself measures it.
    await page.evaluate(() => {
        window.__keys = [];
        document.addEventListener('keydown', (event) => { window.__down = event.timeStamp; }, true);
        window.__sync = [];
        window.addEventListener('input', () => {
            const down = window.__down;
            window.__sync.push(performance.now() - down);
            requestAnimationFrame(() => setTimeout(() => {
                window.__keys.push(performance.now() - down);
            }, 0));
        });
    });
    const perQuery = {};
    for (const query of QUERIES) {
        await page.click('#query', { clickCount: 3 });
        await page.keyboard.press('Backspace');
        await new Promise((resolve) => setTimeout(resolve, 50));
        await page.evaluate(() => { window.__keys = []; });
        for (let i = 0; i < query.length; ++i) {
            await page.keyboard.type(query[i]);
            await page.waitForFunction((n) => window.__keys.length >= n, { polling: 5 }, i + 1);
        }
        const times = await page.evaluate(() => window.__keys);
        const sync = await page.evaluate(() => window.__sync.splice(0));
        const status = await page.$eval('#status', (node) => node.textContent);
        perQuery[query] = { max: Math.max(...times), median: median(times), status, times, sync };
    }
    await page.close();
    return { load, perQuery };
}

async function main() {
    const compiled = fs.readdirSync(compiledDir).filter((name) => name.endsWith('.err'))
        .reduce((sum, name) => sum + fs.statSync(path.join(compiledDir, name)).size, 0);
    const pageBytes = fs.statSync(pagePath).size;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'oxerr-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', '--user-data-dir=' + profile];
    if (typeof process.geteuid === 'function' && process.geteuid() === 0)
        args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                             args, userDataDir: profile, protocolTimeout: 300000 });
    const runs = [];
    try {
        for (let i = 0; i < RUNS; ++i)
            runs.push(await measure(browser, pathToFileURL(pagePath).href));
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
    const mib = (bytes) => (bytes / 1048576).toFixed(1) + ' MiB';
    console.log('page ' + mib(pageBytes) + ', compiled catalogues ' + mib(compiled) +
                ' (page/compiled ' + (pageBytes / compiled).toFixed(2) + ')');
    console.log('first screen (script done, rows drawn), median of ' + RUNS + ': ' +
                median(runs.map((r) => r.load.ready)).toFixed(0) + ' ms; first contentful paint ' +
                median(runs.map((r) => r.load.paint)).toFixed(0) + ' ms; word index ready ' +
                median(runs.map((r) => r.load.index)).toFixed(0) + ' ms');
    for (const query of QUERIES) {
        const max = Math.max(...runs.map((r) => r.perQuery[query].max));
        const med = median(runs.map((r) => r.perQuery[query].median));
        console.log('keystrokes of "' + query + '": median ' + med.toFixed(1) + ' ms, slowest ' +
                    max.toFixed(1) + ' ms (' + runs[0].perQuery[query].status + ')');
        if (process.env.OXERR_BENCH_KEYS)
            console.log('  ' + runs.map((r) => r.perQuery[query].times.map((t, i) => t.toFixed(0) + '/' + r.perQuery[query].sync[i].toFixed(0)).join(' ')).join(' | '));
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
