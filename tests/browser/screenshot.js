// Makes the picture of the reference page in docs/ with the browser of the
// browser test:
//   NODE_PATH=BUILD/tests/browser/node_modules node tests/browser/screenshot.js PAGE.html OUT.png
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');

async function main() {
    const [page, out] = process.argv.slice(2);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'oxerr-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', '--user-data-dir=' + profile];
    if (typeof process.geteuid === 'function' && process.geteuid() === 0)
        args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                             args, userDataDir: profile });
    try {
        const tab = await browser.newPage();
        await tab.setViewport({ width: 1200, height: 640 });
        await tab.goto(pathToFileURL(page).href + '#0x00300401', { waitUntil: 'load' });
        await tab.waitForSelector('html[data-ready="true"]');
        await tab.screenshot({ path: out });
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
