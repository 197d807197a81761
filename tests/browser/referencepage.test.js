// The pages of "oxerr doc" in a real browser: Debian's chromium, headless,
// driven through the DevTools protocol by puppeteer-core.
//
//   node referencepage.test.js --tool OXERR --hostile GENERATOR --examples DIR
//        --work DIR [--chromium PATH]
//
// Prints "skipped: REASON" and exits 0 when the browser or the modules are
// not there (CTest reads that as a skip), unless OXERR_REQUIRE_BROWSER_TEST
// is set, as in CI.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

function skip(reason) {
    if (process.env.OXERR_REQUIRE_BROWSER_TEST) {
        console.error('FAIL: ' + reason + ' (OXERR_REQUIRE_BROWSER_TEST is set)');
        process.exit(1);
    }
    console.log('skipped: ' + reason);
    process.exit(0);
}

let puppeteer;
try {
    puppeteer = require('puppeteer-core');
} catch (error) {
    skip('puppeteer-core is not installed (build the target oxerr_browser_modules)');
}
const chromium = options.chromium || ['/usr/bin/chromium', '/usr/bin/chromium-browser']
    .find((candidate) => fs.existsSync(candidate));
if (!chromium || !fs.existsSync(chromium))
    skip('no chromium (apt-get install chromium)');

const work = options.work;
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

function tool(args) {
    return execFileSync(options.tool, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

// The flags of a headless browser that asks nothing of the network.
function browserArgs(profile) {
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', '--user-data-dir=' + profile];
    if (typeof process.geteuid === 'function' && process.geteuid() === 0)
        args.push('--no-sandbox');
    return args;
}

const results = { passed: 0, failed: 0 };
async function check(name, body) {
    try {
        await body();
        results.passed++;
        console.log('PASS   : ' + name);
    } catch (error) {
        results.failed++;
        console.log('FAIL!  : ' + name + '\n' + (error && error.stack || error));
    }
}

// The entry rows in the document, as [code, decimal, symbol, text].
async function shownRows(page) {
    return page.$$eval('#rows tr.entry', (rows) => rows.map((row) =>
        Array.from(row.cells, (cell) => cell.textContent)));
}

async function search(page, text) {
    await page.click('#query', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.type('#query', text);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// What "oxerr find" lists, as codes.
function foundCodes(base, patterns) {
    const listed = JSON.parse(tool(['find', '--json', '--base', base, ...patterns]));
    return listed.map((entry) => entry.code).sort();
}

async function main() {
    // The example catalogues, compiled and installed as "base".
    const base = path.join(work, 'base');
    tool(['compile', '-q', '-o', base, ...fs.readdirSync(options.examples)
        .filter((name) => name.endsWith('.h')).map((name) => path.join(options.examples, name))]);
    const examplesPage = path.join(work, 'examples.html');
    tool(['doc', '-o', examplesPage, '--title', 'Example catalogues', options.examples]);

    const hostileFile = path.join(work, 'hostile', '0x00700000.err');
    fs.mkdirSync(path.dirname(hostileFile));
    const expected = JSON.parse(execFileSync(options.hostile, [hostileFile], { encoding: 'utf8' }));
    const fromUnits = (list) => String.fromCharCode(...list);
    const hostileTexts = expected.texts.map(fromUnits);
    const hostileSymbols = expected.symbols.map(fromUnits);
    const hostilePage = path.join(work, 'hostile.html');
    const hostileTitle = '<script>window.__pwned = 4</script> & title';
    tool(['doc', '-o', hostilePage, '--title', hostileTitle, hostileFile]);

    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'oxerr-chromium-'));
    const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                             args: browserArgs(profile), userDataDir: profile });
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 900 });
        const requests = [];
        const problems = [];
        page.on('request', (request) => requests.push(request.url()));
        page.on('pageerror', (error) => problems.push(String(error)));
        page.on('console', (message) => {
            if (message.type() === 'error')
                problems.push(message.text());
        });
        const examplesUrl = pathToFileURL(examplesPage).href;
        await page.goto(examplesUrl, { waitUntil: 'load' });
        await page.waitForSelector('html[data-ready="true"]');

        await check('the page loads nothing but itself and runs without errors', async () => {
            assert.deepEqual(requests, [examplesUrl]);
            assert.deepEqual(problems, []);
        });

        await check('the whole catalogue is listed with module headings', async () => {
            const rows = await shownRows(page);
            const all = JSON.parse(tool(['list', '--format', 'json', '--base', base]));
            assert.equal(all.length, 3);
            const headings = await page.$$eval('#rows tr.module [role=heading]',
                                               (nodes) => nodes.map((node) => node.textContent));
            assert.deepEqual(headings, ['Axis control', 'Spindle control', 'PLC communication']);
            const csv = tool(['list', '--format', 'csv', '--base', base]).trim().split('\r\n');
            assert.equal(rows.length, csv.length - 1);
        });

        // 0x80400002 is SPINDLE_ERR_PARAMETERS, 0x00300401 AXIS_ERR_DRIVE_NOT_READY.
        const spellings = [
            ['0x80400002', '0x80400002'], ['0X80400002', '0x80400002'],
            ['80400002', '0x80400002'], ['0x80400002'.toLowerCase(), '0x80400002'],
            ['-2143289342', '0x80400002'], ['2151677954', '0x80400002'],
            ['0x300401', '0x00300401'], ['300401', '0x00300401'], ['3146753', '0x00300401'],
            ['0x0000000000300401', '0x00300401'],
        ];
        for (const [typed, code] of spellings) {
            await check('a code typed as ' + typed + ' shows ' + code, async () => {
                await search(page, typed);
                const codes = (await shownRows(page)).map((row) => row[0]);
                assert.ok(codes.includes(code.toUpperCase().replace('0X', '0x')),
                          typed + ' showed ' + JSON.stringify(codes));
                assert.ok(codes.length <= 2, typed + ' showed ' + JSON.stringify(codes));
            });
        }

        await check('a code answered by the global sub-module shows its global entry', async () => {
            await search(page, '0x80400C02');
            const rows = await shownRows(page);
            assert.deepEqual(rows.map((row) => row[0]), ['0x80400002']);
            const status = await page.$eval('#status', (node) => node.textContent);
            assert.match(status, /0x80400C02 is answered by the global sub-module/);
        });

        const queries = [['SPINDLE_ERR_*'], ['spindle_warn_*'], ['*_HOT'], ['AXIS_ERR_DRIVE_???_READY'],
                         ['drive', 'ready'], ['ready', 'DRIVE'], ['coolant', 'low']];
        for (const words of queries) {
            await check('searching ' + words.join(' ') + ' shows what find lists', async () => {
                await search(page, words.join(' '));
                const codes = (await shownRows(page)).map((row) => row[0]).sort();
                assert.ok(codes.length > 0);
                assert.deepEqual(codes, foundCodes(base, words));
            });
        }

        await check('a search that matches nothing says so', async () => {
            await search(page, 'no such words anywhere');
            assert.deepEqual(await shownRows(page), []);
            assert.match(await page.$eval('#status', (node) => node.textContent), /No code matches/);
        });

        await check('keys: / searches, arrow down selects, Enter shows the code', async () => {
            await search(page, 'SPINDLE_ERR_*');
            await page.evaluate(() => document.activeElement.blur());
            await page.keyboard.press('/');
            await page.waitForFunction(() => document.activeElement.id === 'query');
            assert.equal(await page.$eval('#query', (node) => node.value), 'SPINDLE_ERR_*');
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('Enter');
            const selected = await page.evaluate(() => document.activeElement.cells[0].textContent);
            const shown = await page.$eval('#detail', (node) => node.hidden ? null : node.textContent);
            assert.ok(shown && shown.includes(selected), shown);
            await page.keyboard.press('Escape');
            assert.equal(await page.evaluate(() => document.activeElement.id), 'query');
        });

        await check('the fragment #0x80400C02 opens the page at its entry, highlighted', async () => {
            const other = await browser.newPage();
            await other.setViewport({ width: 1280, height: 900 });
            await other.goto(examplesUrl + '#0x80400C02', { waitUntil: 'load' });
            await other.waitForSelector('html[data-ready="true"]');
            const target = await other.$eval('#rows tr.target', (row) => {
                const box = row.getBoundingClientRect();
                return { code: row.cells[0].textContent, current: row.getAttribute('aria-current'),
                         visible: box.top >= 0 && box.bottom <= window.innerHeight };
            });
            assert.deepEqual(target, { code: '0x80400002', current: 'true', visible: true });
            assert.equal(await other.$$eval('#rows tr.target', (rows) => rows.length), 1);
            await other.close();
        });

        await check('a fragment that names no code says so, also when it is no UTF-8', async () => {
            const other = await browser.newPage();
            const errors = [];
            other.on('pageerror', (error) => errors.push(String(error)));
            await other.goto(examplesUrl + '#0x00300499', { waitUntil: 'load' });
            await other.waitForSelector('html[data-ready="true"]');
            assert.match(await other.$eval('#status', (node) => node.textContent),
                         /no entry for 0x00300499/);
            await other.evaluate(() => { location.hash = '#%E0%A4%A'; });
            await other.waitForFunction(() => /no entry for/.test(document.getElementById('status').textContent) &&
                                              document.getElementById('status').textContent.includes('%'));
            assert.deepEqual(errors, []);
            await other.close();
        });

        await check('the module links lead to the module headings', async () => {
            await search(page, '');
            await page.click('nav a[href="#m-0x05000000"]');
            await page.waitForFunction(() => location.hash === '#m-0x05000000');
            const heading = await page.$eval('#m-0x05000000', (node) => {
                const box = node.getBoundingClientRect();
                return { text: node.textContent, visible: box.top >= 0 && box.bottom <= window.innerHeight };
            });
            assert.deepEqual(heading, { text: 'PLC communication', visible: true });
        });

        await check('details follow the selection and the link', async () => {
            await search(page, 'SPINDLE_ERR_*');
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('Enter');
            assert.equal(await page.$eval('#detail', (node) => node.hidden), false);
            // A link to a code the catalogue does not have: no details.
            await page.evaluate(() => { location.hash = '#0x00300403'; });
            await page.waitForFunction(() => /no entry for 0x00300403/.test(document.getElementById('status').textContent));
            assert.equal(await page.$eval('#detail', (node) => node.hidden), true);
            // A code's link shows that code; a module's link none.
            await page.evaluate(() => { location.hash = '#0x00300401'; });
            await page.waitForFunction(() => !document.getElementById('detail').hidden);
            assert.match(await page.$eval('#detail', (node) => node.textContent), /AXIS_ERR_DRIVE_NOT_READY/);
            await page.click('nav a[href="#m-0x00400000"]');
            // The page answers the link on its hashchange event, after the hash.
            await page.waitForFunction(() => location.hash === '#m-0x00400000' &&
                                             document.getElementById('detail').hidden,
                                       { timeout: 5000 });
        });

        // What a browser's print shows: the page prints on its print event.
        async function printed(target) {
            return target.evaluate(() => {
                window.dispatchEvent(new Event('beforeprint'));
                return document.getElementById('print').textContent;
            });
        }

        await check('printing a search prints its result', async () => {
            await page.evaluate(() => { location.hash = ''; });
            await search(page, 'SPINDLE_ERR_*');
            const text = await printed(page);
            assert.ok(text.includes('SPINDLE_ERR_COOLANT_PUMP'), text);
            assert.ok(!text.includes('AXIS_ERR_'), text);
            assert.ok(!text.includes('PLC communication'), text);
        });

        await check('printing with a module open prints that module', async () => {
            await search(page, '');
            await page.click('nav a[href="#m-0x05000000"]');
            await page.waitForFunction(() => location.hash === '#m-0x05000000');
            const text = await printed(page);
            assert.ok(text.includes('PLC communication \u2013 0x05000000'), text);
            assert.ok(!text.includes('SPINDLE_ERR_'), text);
        });

        await check('printed to PDF it holds every module heading and no search box', async () => {
            await page.evaluate(() => { location.hash = ''; });
            await search(page, '');
            await printed(page);
            const pdf = path.join(work, 'examples.pdf');
            await page.pdf({ path: pdf, format: 'A4' });
            const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
            for (const heading of ['Axis control \u2013 0x00300000', 'Spindle control \u2013 0x00400000',
                                   'PLC communication \u2013 0x05000000'])
                assert.ok(text.includes(heading), heading + ' is not in the PDF');
            assert.ok(text.includes('SPINDLE_ERR_COOLANT_PUMP'));
            assert.ok(!text.includes('Search codes'));
        });

        await check('on a narrow screen the codes fit the width', async () => {
            const narrow = await browser.newPage();
            await narrow.setViewport({ width: 360, height: 740, isMobile: true });
            await narrow.goto(examplesUrl, { waitUntil: 'load' });
            await narrow.waitForSelector('html[data-ready="true"]');
            const width = await narrow.evaluate(() => document.documentElement.scrollWidth);
            assert.ok(width <= 360, 'the page is ' + width + ' pixels wide');
            await narrow.close();
        });

        await check('at 400 pixels the text keeps the room the hidden columns leave', async () => {
            const narrow = await browser.newPage();
            await narrow.setViewport({ width: 400, height: 740, isMobile: true });
            await narrow.goto(examplesUrl, { waitUntil: 'load' });
            await narrow.waitForSelector('html[data-ready="true"]');
            const widths = await narrow.evaluate(() => {
                const row = document.querySelector('#rows tr.entry');
                return { text: row.querySelector('td.text').getBoundingClientRect().width,
                         table: document.getElementById('table').getBoundingClientRect().width };
            });
            assert.ok(widths.text >= widths.table * 0.4, JSON.stringify(widths));
            await narrow.close();
        });

        await check('a catalogue too large to print whole prints its outline', async () => {
            // 21 sub-modules of 1,000 codes: more than the page prints at once.
            const lines = ['//**ModuleCode:0x600000', '//**ModuleName:Large', '//**ErrBeginSubModules'];
            for (let s = 1; s <= 21; ++s)
                lines.push('//**Name:Part ' + s, '#define LARGE_SUB_' + s + ' 0x' + (s * 0x400).toString(16));
            lines.push('//**ErrEndSubModules');
            for (let s = 1; s <= 21; ++s) {
                lines.push('//**ErrBeginErrorCodes:LARGE_SUB_' + s);
                for (let e = 1; e <= 1000; ++e)
                    lines.push('//**Text:Fault ' + s + '.' + e, '#define LARGE_ERR_' + s + '_' + e + ' 0x' + e.toString(16));
                lines.push('//**ErrEndErrorCodes');
            }
            const header = path.join(work, 'large_errors.h');
            fs.writeFileSync(header, lines.join('\n') + '\n');
            const largePage = path.join(work, 'large.html');
            tool(['doc', '-o', largePage, header]);
            const large = await browser.newPage();
            await large.goto(pathToFileURL(largePage).href, { waitUntil: 'load' });
            await large.waitForSelector('html[data-ready="true"]');
            const text = await printed(large);
            assert.match(text, /21,000 codes in 1 module, more than can be printed at once/);
            assert.equal(await large.$$eval('#print table', (tables) => tables.length), 0);
            // A search of it prints.
            await search(large, 'LARGE_ERR_3_*');
            const found = await printed(large);
            assert.ok(found.includes('LARGE_ERR_3_999'), 'the search result is not printed');
            assert.ok(!found.includes('LARGE_ERR_4_'), 'more than the search result is printed');
            // A result beyond the limit prints its first codes and says so.
            await search(large, 'LARGE_ERR_*');
            const most = await printed(large);
            assert.match(most, /The first 20,000 codes of 21,000; narrow the search to print the rest\./);
            assert.ok(most.includes('LARGE_ERR_20_1000') && !most.includes('LARGE_ERR_21_'), 'not the first 20,000');
            await large.close();
        });

        // The hostile catalogue: its strings are data.
        const hostile = await browser.newPage();
        const hostileProblems = [];
        const hostileRequests = [];
        hostile.on('pageerror', (error) => hostileProblems.push(String(error)));
        hostile.on('request', (request) => hostileRequests.push(request.url()));
        await hostile.evaluateOnNewDocument(() => {
            Object.defineProperty(window, '__pwned', {
                set(value) { document.documentElement.dataset.pwned = String(value); },
            });
        });
        await hostile.setViewport({ width: 1280, height: 900 });
        const hostileUrl = pathToFileURL(hostilePage).href;
        await hostile.goto(hostileUrl, { waitUntil: 'load' });
        await hostile.waitForSelector('html[data-ready="true"]');

        await check('no script of the hostile catalogue runs and nothing is fetched', async () => {
            assert.equal(await hostile.evaluate(() => document.documentElement.dataset.pwned), undefined);
            assert.equal(await hostile.evaluate(() => document.scripts.length), 2);
            assert.equal(await hostile.evaluate(() => document.querySelectorAll('img, link, style').length), 1);
            assert.deepEqual(hostileProblems, []);
            assert.deepEqual(hostileRequests, [hostileUrl]);
        });

        await check('every hostile text and symbol shows as written', async () => {
            const rows = await shownRows(hostile);
            assert.deepEqual(rows.map((row) => row[2]), hostileSymbols);
            assert.deepEqual(rows.map((row) => row[3]), hostileTexts);
            const title = await hostile.evaluate(() => [document.title, document.querySelector('h1').textContent]);
            assert.deepEqual(title, [hostileTitle, hostileTitle]);
            const headings = await hostile.$$eval('#rows [role=heading]', (nodes) => nodes.map((node) => node.textContent));
            assert.deepEqual(headings, [fromUnits(expected.moduleName), fromUnits(expected.subModuleName)]);
        });

        await check('words match whatever their case and accents', async () => {
            await search(hostile, 'KUHLKREISLAUF uberstromung');
            assert.deepEqual((await shownRows(hostile)).map((row) => row[2]), ['HOSTILE_ACCENTS']);
        });

        if (options.lrelease) {
            // The axis module with its German translation beside it.
            const translated = path.join(work, 'translated');
            tool(['compile', '-q', '-o', translated, path.join(options.examples, 'axis_errors.h')]);
            execFileSync(options.lrelease, ['-silent', '-nounfinished',
                                            path.join(options.translations, 'axis_de.ts'),
                                            '-qm', path.join(translated, 'axis_errors_de.qm')]);
            const translatedPage = path.join(work, 'translated.html');
            tool(['doc', '-o', translatedPage, '--language', 'de', translated]);
            const german = await browser.newPage();
            await german.setViewport({ width: 1280, height: 900 });
            await german.goto(pathToFileURL(translatedPage).href, { waitUntil: 'load' });
            await german.waitForSelector('html[data-ready="true"]');

            await check('with --language the translation stands beside each text', async () => {
                const head = await german.$$eval('#table thead th', (cells) => cells.map((cell) => cell.textContent));
                assert.deepEqual(head, ['Code', 'Decimal', 'Symbol', 'Text', 'Text (de)', 'Source']);
                const rows = await shownRows(german);
                const ready = rows.find((row) => row[0] === '0x00300401');
                assert.deepEqual(ready.slice(2, 5), ['AXIS_ERR_DRIVE_NOT_READY', 'Drive not ready', 'Antrieb nicht bereit']);
                const hot = rows.find((row) => row[0] === '0x00300402');
                assert.equal(hot[4], '');
                const headings = await german.$$eval('#rows tr.module [role=heading]', (nodes) => nodes.map((node) => node.textContent));
                assert.deepEqual(headings, ['Axis control (Achssteuerung)']);
            });

            await check('words of a translation find its code', async () => {
                await search(german, 'antrieb BEREIT');
                assert.deepEqual((await shownRows(german)).map((row) => row[0]), ['0x00300401']);
            });
        } else {
            console.log('NOTE   : the translated page is not checked: no lrelease');
        }
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
    console.log('Totals: ' + results.passed + ' passed, ' + results.failed + ' failed');
    process.exit(results.failed ? 1 : 0);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
