// The SARIF logs of 'oxerr check' and 'oxerr compile' against the SARIF 2.1.0
// schema (the one the SARIF multitool ships, read by ajv with its formats)
// and through the multitool's own validation, for a header at an absolute
// path with a space, '#', '%', brackets and letters beyond ASCII in it, at a
// relative path and on standard input. Beyond the schema, every location must
// lead back to the header it names, every result to its rule, and the
// driver's version must be the one 'oxerr --version' gives.
//
//   node sarif.test.js --tool OXERR --header FILE --clean FILE --work DIR
//
// Prints "skipped: REASON" and exits 0 when the modules are not installed
// (CTest reads that as a skip), unless OXERR_REQUIRE_SARIF_TEST is set, as in
// CI.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { fileURLToPath } = require('node:url');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

function skip(reason) {
    if (process.env.OXERR_REQUIRE_SARIF_TEST) {
        console.error('FAIL: ' + reason + ' (OXERR_REQUIRE_SARIF_TEST is set)');
        process.exit(1);
    }
    console.log('skipped: ' + reason);
    process.exit(0);
}

let Ajv2020, addFormats, multitool, schemaFile;
try {
    Ajv2020 = require('ajv/dist/2020');
    addFormats = require('ajv-formats');
    multitool = require('@microsoft/sarif-multitool-linux');
    schemaFile = require.resolve('@microsoft/sarif-multitool-linux/sarif-2.1.0.json');
} catch (error) {
    skip('ajv, ajv-formats or the SARIF multitool is not installed (build the target ' +
         'oxerr_sarif_modules)');
}

const ajv = new Ajv2020({ allErrors: true, strict: false });
addFormats(ajv);
const validate = ajv.compile(JSON.parse(fs.readFileSync(schemaFile, 'utf8')));

fs.rmSync(options.work, { recursive: true, force: true });
fs.mkdirSync(options.work, { recursive: true });
// The tool names its working directory as the system resolves it.
const work = fs.realpathSync(options.work);
const content = fs.readFileSync(options.header);

const absolute = path.join(work, 'headers #1 100% \u00e4 [x]', 'findings \u00fc#.h');
// A '#' alone is no fault of syntax, only of meaning: the rest of the path
// would be a fragment.
const hashed = path.join(work, 'hash#1', 'findings.h');
const relative = path.join('relative #2 %41', 'findings \u00e9\u20ac.h');
for (const file of [absolute, hashed, path.join(work, relative)]) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, content);
}
const clean = path.join(work, 'clean.h');
fs.copyFileSync(options.clean, clean);

// Where each header comes from, and the path its locations must give back
// (none for standard input).
const inputs = [
    { name: 'an absolute path', argument: absolute, path: absolute },
    { name: 'an absolute path with a \'#\' alone', argument: hashed, path: hashed },
    { name: 'a relative path', argument: relative, path: path.join(work, relative) },
    { name: 'standard input', argument: '-', input: content, path: null },
];
// compile also writes a clean header's catalogue, whose path must not reach
// standard output.
const commands = [
    { name: 'check', arguments: (header) => ['check', '--format', 'sarif', header] },
    {
        name: 'compile',
        arguments: (header) => ['compile', '--keep-going', '--format', 'sarif', '-o',
                                path.join(work, 'out'), header, clean],
    },
];

const version = execFileSync(options.tool, ['--version'], { encoding: 'utf8' })
                    .split('\n')[0].replace(/^oxerr /, '');

function artifactLocations(result) {
    const locations = (result.locations || []).map((l) => l.physicalLocation.artifactLocation);
    for (const fix of result.fixes || []) {
        for (const change of fix.artifactChanges)
            locations.push(change.artifactLocation);
    }
    return locations;
}

// The file a location names, as a path; null for one without a URI.
function pathOf(run, location) {
    if (location.uri === undefined)
        return null;
    let base;
    if (location.uriBaseId !== undefined) {
        const given = (run.originalUriBaseIds || {})[location.uriBaseId];
        assert.ok(given, `uriBaseId ${location.uriBaseId} is not in originalUriBaseIds`);
        assert.match(given.uri, /^file:\/\/.*\/$/, 'a base is a file URI with a trailing slash');
        base = new URL(given.uri);
    }
    let url;
    try {
        url = new URL(location.uri, base);
    } catch (error) {
        assert.fail(`'${location.uri}' is neither an absolute URI nor a relative reference ` +
                    'with a uriBaseId');
    }
    assert.equal(url.protocol, 'file:', `'${location.uri}' is no file URI`);
    assert.equal(url.hash, '', `'${location.uri}' has a fragment`);
    assert.equal(url.search, '', `'${location.uri}' has a query`);
    return fileURLToPath(url);
}

function checkLog(log, input) {
    assert.ok(validate(log), ajv.errorsText(validate.errors, { separator: '\n' }));
    assert.equal(log.runs.length, 1);
    const run = log.runs[0];
    const driver = run.tool.driver;
    assert.ok(run.results.length > 0, 'the header has findings');
    const forms = new Set();
    for (const result of run.results) {
        for (const location of artifactLocations(result)) {
            assert.equal(pathOf(run, location), input.path);
            if (input.path === null)
                assert.equal(location.description.text, 'standard input');
        }
    }
    for (const result of run.results) {
        const rule = driver.rules[result.ruleIndex];
        assert.ok(rule, `result of rule ${result.ruleId} without the index of its rule`);
        assert.equal(rule.id, result.ruleId);
        const fixes = result.fixes || [];
        if (fixes.length === 2)
            forms.add('two readings');
        else if (fixes.length === 1)
            forms.add(fixes[0].artifactChanges[0].replacements.length === 3 ? 'move' : 'replacement');
    }
    assert.deepEqual([...forms].sort(), ['move', 'replacement', 'two readings']);
    assert.equal(driver.version, version, 'the version of oxerr --version');
}

const logs = [];
let failures = 0;
for (const command of commands) {
    for (const input of inputs) {
        const name = `${command.name} of ${input.name}`;
        const run = spawnSync(options.tool, command.arguments(input.argument),
                              { cwd: work, input: input.input, encoding: 'utf8' });
        try {
            assert.equal(run.status, 1, run.stderr);
            let log;
            try {
                log = JSON.parse(run.stdout);
            } catch (error) {
                assert.fail(`standard output is no JSON document (${error.message}):\n${run.stdout}`);
            }
            const file = path.join(work, `${command.name}-${logs.length}.sarif`);
            fs.writeFileSync(file, run.stdout);
            logs.push(file);
            checkLog(log, input);
            console.log(`ok: ${name}`);
        } catch (error) {
            ++failures;
            console.error(`FAIL: ${name}: ${error.message}`);
        }
    }
}

// The multitool's own rules (valid URIs, base ids that are defined, rule
// indexes, what a tool should give) at the levels error and warning, its
// default; it exits 0 also when it finds something.
if (logs.length > 0) {
    const validation = spawnSync(multitool, ['validate', ...logs], {
        cwd: work,
        encoding: 'utf8',
        env: Object.assign({}, process.env, { DOTNET_SYSTEM_GLOBALIZATION_INVARIANT: '1' }),
    });
    const found = (validation.stdout || '').split('\n').filter((line) =>
        / (error|warning) SARIF\d+: /.test(line));
    if (validation.status !== 0 || found.length > 0 ||
        !/Analysis completed successfully/.test(validation.stdout || '')) {
        ++failures;
        console.error('FAIL: the SARIF multitool\'s validation:\n' + (validation.stdout || '') +
                      (validation.stderr || '') + (validation.error ? validation.error.message : ''));
    } else {
        console.log(`ok: the SARIF multitool validates the ${logs.length} logs`);
    }
}
if (failures > 0)
    process.exit(1);
