// The reference page of an error catalogue. The catalogue is data in the
// element #catalogue; every string of it goes into the page as text, never
// as markup. Only the rows on screen are in the document, so the page stays
// quick at hundreds of thousands of codes.
(function () {
    'use strict';

    // The layout of a 32-bit code and the rule of its look-up key, as the
    // error database splits a code: written into the page by the tool.
    var layout = JSON.parse(document.documentElement.dataset.codeLayout);
    var MODULE_MASK = layout[0];
    var SUB_MASK = layout[1];
    var KEY_MASK = layout[2];
    var WHOLE_CODE_KEYS = layout[3];
    // Browsers cap the height of an element; a longer list is scaled.
    var MAX_HEIGHT = 8000000;
    var OVERSCAN = 10;
    // Print the whole catalogue ahead of time where it is this small.
    var PRINT_AHEAD = 20000;

    function isWholeCodeKey(code) {
        for (var i = 0; i < WHOLE_CODE_KEYS.length; ++i) {
            if (code >= WHOLE_CODE_KEYS[i][0] && code <= WHOLE_CODE_KEYS[i][1])
                return true;
        }
        return false;
    }
    function lookupKey(code) {
        return isWholeCodeKey(code) ? code : (code & KEY_MASK) >>> 0;
    }
    function hex(code) {
        var digits = (code >>> 0).toString(16).toUpperCase();
        return '0x' + '00000000'.slice(digits.length) + digits;
    }
    function signed(code) {
        return String(code | 0);
    }
    function el(name, className, text) {
        var node = document.createElement(name);
        if (className)
            node.className = className;
        if (text !== undefined && text !== null)
            node.textContent = text;
        return node;
    }
    // The search's folding, as the tool's: decomposed and without combining
    // marks, case-folded. Case folding is the lower case but where the tool
    // writes otherwise (the micro sign, final sigma, Cherokee...).
    var FOLDING = new Map();
    var apart = '';
    JSON.parse(document.documentElement.dataset.searchFolding).forEach(function (pair) {
        FOLDING.set(String.fromCodePoint(pair[0]), String.fromCodePoint(pair[1]));
        apart += '\\u{' + pair[0].toString(16) + '}';
    });
    var FOLDED_APART = apart ? new RegExp('[' + apart + ']', 'gu') : null;
    function folded(c) {
        return FOLDING.get(c);
    }
    function fold(text) {
        var lower = text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
        return FOLDED_APART ? lower.replace(FOLDED_APART, folded) : lower;
    }

    // ---- The catalogue -------------------------------------------------
    // The outline: [[moduleCode, name, header, file, line, [[subKey, symbol,
    // name, line, entryCount], ...]], ...]. The entries of module i are in
    // the element script.entries[data-module=i]: [[key, symbol, text, line,
    // ...] for each sub-module]. The first is there before this script runs,
    // the others are read while the first screen is shown.
    // [language, modules]: with a language, each module, sub-module and entry
    // ends with its translation.
    var outline = JSON.parse(document.getElementById('catalogue').textContent);
    var language = outline[0];
    var raw = outline[1];
    // key, symbol, text, line (and translation) of each entry
    var FIELDS = language === null ? 4 : 5;
    var COLUMNS = language === null ? 5 : 6;
    var modules = [];
    var moduleByCode = new Map();
    var subs = [];
    var entryCount = 0;
    raw.forEach(function (m) {
        var module = { code: m[0] >>> 0, name: m[1], header: m[2], file: m[3], line: m[4],
                       translatedName: m[6] === undefined ? null : m[6],
                       subs: [], subByKey: new Map(), firstEntry: entryCount, loaded: false };
        module.index = modules.length;
        modules.push(module);
        if (!moduleByCode.has(module.code))
            moduleByCode.set(module.code, module);
        m[5].forEach(function (s) {
            var sub = { module: module, key: s[0] >>> 0, symbol: s[1], name: s[2], line: s[3],
                        translatedName: s[5] === undefined ? null : s[5],
                        entries: null, first: entryCount, count: s[4] };
            sub.index = subs.length;
            subs.push(sub);
            module.subs.push(sub);
            if (!module.subByKey.has(sub.key))
                module.subByKey.set(sub.key, sub);
            entryCount += sub.count;
        });
        module.endEntry = entryCount;
    });
    var entrySub = new Int32Array(entryCount);
    subs.forEach(function (sub) { entrySub.fill(sub.index, sub.first, sub.first + sub.count); });
    var complete = document.readyState !== 'loading';

    // Reads a module's entries once its element has arrived; false before.
    function load(module) {
        if (module.loaded)
            return true;
        var element = document.querySelector('script.entries[data-module="' + module.index + '"]');
        if (!element)
            return false;
        var lists = JSON.parse(element.textContent);
        module.subs.forEach(function (sub, i) { sub.entries = lists[i]; });
        module.loaded = true;
        element.remove();
        return true;
    }
    function entryField(e, field) {
        var sub = subs[entrySub[e]];
        if (!sub.entries && !load(sub.module))
            return undefined;
        return sub.entries[(e - sub.first) * FIELDS + field];
    }
    function entryCode(e) {
        var sub = subs[entrySub[e]];
        if (!sub.entries && !load(sub.module))
            return undefined;
        var key = sub.entries[(e - sub.first) * FIELDS] >>> 0;
        return isWholeCodeKey(key) ? key : (sub.module.code | sub.key | key) >>> 0;
    }
    // The first entry of a sub-module filed under key, as the database
    // finds it (keys are in ascending order), or -1.
    function findKey(sub, key) {
        var low = 0, high = sub.count;
        while (low < high) {
            var middle = (low + high) >>> 1;
            if ((sub.entries[middle * FIELDS] >>> 0) < key)
                low = middle + 1;
            else
                high = middle;
        }
        return low < sub.count && (sub.entries[low * FIELDS] >>> 0) === key ? sub.first + low : -1;
    }
    // What the database answers for a code: the entry of the code's own
    // sub-module, else the global sub-module's entry of its number. null
    // when there is none, undefined while the module has not arrived.
    function resolve(code) {
        var module = moduleByCode.get((code & MODULE_MASK) >>> 0);
        if (!module)
            return null;
        if (!load(module))
            return undefined;
        var own = module.subByKey.get((code & SUB_MASK) >>> 0);
        var e = own ? findKey(own, lookupKey(code)) : -1;
        if (e >= 0)
            return { code: code, entry: e, global: false };
        var global = module.subByKey.get(0);
        e = global ? findKey(global, (code & KEY_MASK) >>> 0) : -1;
        return e >= 0 ? { code: code, entry: e, global: true } : null;
    }

    // Rows: an entry is its index, a heading -1 - h, where h < modules.length
    // is a module and the rest are sub-modules.
    function headingRow(sub) { return -1 - (modules.length + sub.index); }
    function moduleRow(module) { return -1 - module.index; }
    var fullRows = new Int32Array(modules.length + subs.length + entryCount);
    (function () {
        var n = 0;
        modules.forEach(function (module) {
            fullRows[n++] = moduleRow(module);
            module.subs.forEach(function (sub) {
                fullRows[n++] = headingRow(sub);
                for (var e = sub.first; e < sub.first + sub.count; ++e)
                    fullRows[n++] = e;
            });
        });
    })();

    // ---- The search index: per module one string of folded lines -------
    // A line: the code's eight hexadecimal digits after HEX_MARK (a word
    // "0x8040" looks for HEX_MARK + "8040"), the symbol and the text, each
    // field after \u0001.
    var HEX_MARK = '\u0002';
    var index = new Array(modules.length);
    var indexed = 0;
    var SEPARATOR = /[\n\r\u2028\u2029\u0001\u0002]/g;
    function clean(text) {
        return text === null ? '' : text.replace(SEPARATOR, ' ');
    }
    function buildIndex(module) {
        load(module);
        var lines = [];
        for (var e = module.firstEntry; e < module.endEntry; ++e)
            lines.push(HEX_MARK + hex(entryCode(e)).slice(2) + '\u0001' + clean(entryField(e, 1)) +
                       '\u0001' + clean(entryField(e, 2)) +
                       (language === null ? '' : '\u0001' + clean(entryField(e, 4))));
        var text = fold(lines.join('\n'));
        var starts = new Int32Array(lines.length + 1);
        var at = 0;
        for (var i = 0; i < lines.length; ++i) {
            starts[i] = at;
            at = text.indexOf('\n', at) + 1;
            if (at === 0)
                at = text.length + 1;
        }
        starts[lines.length] = text.length + 1;
        index[module.index] = { text: text, starts: starts };
    }
    // False while modules have still to arrive.
    function ensureIndex() {
        if (!complete)
            return false;
        while (indexed < modules.length)
            buildIndex(modules[indexed++]);
        return true;
    }
    function indexLater() {
        if (indexed >= modules.length) {
            performance.mark('oxerr-index-ready');
            return;
        }
        var until = performance.now() + 30;
        while (indexed < modules.length && performance.now() < until)
            buildIndex(modules[indexed++]);
        setTimeout(indexLater, 0);
    }

    // ---- Queries ---------------------------------------------------------
    // Every code a text can spell: hexadecimal with or without 0x, and
    // signed or unsigned decimal.
    function spelledCodes(text) {
        var codes = [];
        var add = function (value) {
            if (value >= -0x80000000 && value <= 0xFFFFFFFF) {
                var code = value >>> 0;
                if (codes.indexOf(code) < 0)
                    codes.push(code);
            }
        };
        var m = /^0x0*([0-9a-f]{1,8})$/i.exec(text) || /^0*([0-9a-f]{1,8})$/i.exec(text);
        if (m)
            add(parseInt(m[1], 16));
        if (/^[+-]?\d{1,10}$/.test(text))
            add(Number(text));
        return codes;
    }
    // A wildcard over the whole symbol: the expression that tests a symbol,
    // and its longest run of plain characters, which the symbol field must
    // hold (with the field's start before it where the pattern starts so).
    function wildcard(pattern) {
        var folded = fold(pattern);
        var body = folded.split('').map(function (c) {
            if (c === '*')
                return '[^]*';
            if (c === '?')
                return '[^]';
            return c.replace(/[\\^$.*+?()[\]{}|\/-]/g, '\\$&');
        }).join('');
        var runs = folded.split(/[*?]+/);
        var longest = runs.reduce(function (a, b) { return b.length > a.length ? b : a; }, '');
        if (longest && longest === runs[0])
            longest = '\u0001' + longest;
        if (longest && longest === runs[runs.length - 1] && runs.length > 1)
            longest = longest + '\u0001';
        return { test: new RegExp('^' + body + '$'), literal: longest };
    }
    // The entries found by the last word search, which a longer query only
    // narrows: typing on searches what the last keystroke found.
    // Two buffers in turn: one holds the last hits while the other is
    // filled, so that a keystroke allocates nothing in proportion to them.
    var lastWords = null;
    var lastHits = null;
    var hitBuffers = [new Int32Array(entryCount), new Int32Array(entryCount)];
    var hitTurn = 0;
    function narrows(words) {
        if (!lastWords || lastHits.length > entryCount / 4)
            return false;
        return lastWords.every(function (old) {
            return words.some(function (word) { return word.indexOf(old) >= 0; });
        });
    }
    function lineHolds(ix, line, words, from) {
        var text = ix.text.slice(ix.starts[line], ix.starts[line + 1] - 1);
        for (var w = from; w < words.length; ++w) {
            if (text.indexOf(words[w]) < 0)
                return false;
        }
        return true;
    }
    // The entries whose line holds every word, in order.
    function wordHits(words) {
        var n = 0;
        var hitBuffer = hitBuffers[hitTurn];
        hitTurn = 1 - hitTurn;
        if (narrows(words)) {
            for (var i = 0; i < lastHits.length; ++i) {
                var e = lastHits[i];
                var module = subs[entrySub[e]].module;
                if (lineHolds(index[module.index], e - module.firstEntry, words, 0))
                    hitBuffer[n++] = e;
            }
        } else {
            var first = words[0];
            modules.forEach(function (module) {
                var ix = index[module.index];
                var starts = ix.starts;
                var line = 0;
                var at = ix.text.indexOf(first);
                while (at >= 0) {
                    while (starts[line + 1] <= at)
                        ++line;
                    if (words.length === 1 || lineHolds(ix, line, words, 1))
                        hitBuffer[n++] = module.firstEntry + line;
                    at = ix.text.indexOf(first, starts[line + 1]);
                }
            });
        }
        lastWords = words;
        lastHits = hitBuffer.subarray(0, n);
        return lastHits;
    }
    function symbolOfLine(ix, line) {
        var start = ix.starts[line] + 10; // after the mark, the eight digits and \u0001
        return ix.text.slice(start, ix.text.indexOf('\u0001', start));
    }
    function wildcardHits(patterns) {
        var found = [];
        modules.forEach(function (module) {
            var ix = index[module.index];
            var starts = ix.starts;
            patterns.forEach(function (pattern) {
                var lines = starts.length - 1;
                if (!pattern.literal) {
                    for (var l = 0; l < lines; ++l) {
                        if (pattern.test.test(symbolOfLine(ix, l)))
                            found.push(module.firstEntry + l);
                    }
                    return;
                }
                var line = 0;
                var at = ix.text.indexOf(pattern.literal);
                while (at >= 0) {
                    while (starts[line + 1] <= at)
                        ++line;
                    if (pattern.test.test(symbolOfLine(ix, line)))
                        found.push(module.firstEntry + line);
                    at = ix.text.indexOf(pattern.literal, starts[line + 1]);
                }
            });
        });
        return found;
    }
    // null for an empty query; { pending: true } while the catalogue still
    // arrives; else the rows found.
    function search(query) {
        var result = { rows: [], answers: [], count: 0 };
        var words = query.trim().split(/\s+/).filter(Boolean);
        if (words.length === 0)
            return null;
        if (words.length === 1) {
            var pending = false;
            spelledCodes(words[0]).forEach(function (code) {
                var answer = resolve(code);
                if (answer)
                    result.answers.push(answer);
                else if (answer === undefined)
                    pending = true;
            });
            if (result.answers.length) {
                var seen = [];
                result.answers.forEach(function (answer) {
                    if (seen.indexOf(answer.entry) < 0)
                        seen.push(answer.entry);
                });
                seen.sort(function (a, b) { return a - b; });
                return withHeadings(result, seen);
            }
            if (pending)
                return { pending: true };
        }
        if (!ensureIndex())
            return { pending: true };
        var wildcards = [];
        var plain = [];
        words.forEach(function (word) {
            if (/[*?]/.test(word))
                wildcards.push(wildcard(word));
            else if (/^0x[0-9a-f]+$/i.test(word))
                plain.push(HEX_MARK + word.slice(2).toLowerCase());
            else if (!/^0x$/i.test(word)) // every code has 0x
                plain.push(fold(word));
        });
        if (!plain.length && !wildcards.length)
            return null;
        plain.sort(function (a, b) { return b.length - a.length; });
        var hits = plain.length ? wordHits(plain) : [];
        if (wildcards.length) {
            var merged = Array.from(hits).concat(wildcardHits(wildcards));
            merged.sort(function (a, b) { return a - b; });
            hits = merged.filter(function (e, i) { return i === 0 || merged[i - 1] !== e; });
        }
        return withHeadings(result, hits);
    }
    // The rows of the entries found, each group under its headings.
    var rowBuffer = new Int32Array(modules.length + subs.length + entryCount);
    function withHeadings(result, entries) {
        var n = 0;
        var lastModule = -1, lastSub = -1;
        for (var i = 0; i < entries.length; ++i) {
            var e = entries[i];
            var sub = subs[entrySub[e]];
            if (sub.module.index !== lastModule) {
                rowBuffer[n++] = moduleRow(sub.module);
                lastModule = sub.module.index;
            }
            if (sub.index !== lastSub) {
                rowBuffer[n++] = headingRow(sub);
                lastSub = sub.index;
            }
            rowBuffer[n++] = e;
        }
        // A view, valid until the next search fills the buffer again.
        result.rows = rowBuffer.subarray(0, n);
        result.count = entries.length;
        return result;
    }

    // ---- Rendering what is on screen -------------------------------------
    var header = document.getElementById('top');
    var table = document.getElementById('table');
    var body = document.getElementById('rows');
    var status = document.getElementById('status');
    var input = document.getElementById('query');
    var detail = document.getElementById('detail');
    var detailFields = document.getElementById('detail-fields');
    // The column of the translations, where the page has a language.
    if (language === null) {
        table.querySelectorAll('.c-translation, th.translation').forEach(function (node) { node.remove(); });
    } else {
        table.querySelector('th.translation').textContent = 'Text (' + language + ')';
        document.documentElement.classList.add('translated');
    }
    var rows = fullRows;
    var rowHeight = 28;
    var target = -1;     // the entry the fragment names
    var active = 0;      // the row that has the keyboard
    var answersByEntry = new Map();
    var frame = 0;

    function place(file, line) {
        if (!file)
            return '';
        return line > 0 ? file + ':' + line : file;
    }
    function moduleSource(module) {
        return module.file || module.header || '';
    }
    function baseName(file) {
        return file ? file.slice(Math.max(file.lastIndexOf('/'), file.lastIndexOf('\\')) + 1) : file;
    }
    // The file in full with the line; a row shows only the file's name.
    function entrySource(e) {
        var sub = subs[entrySub[e]];
        return place(sub.module.file, entryField(e, 3));
    }
    function entryShortSource(e) {
        var sub = subs[entrySub[e]];
        return place(baseName(sub.module.file), entryField(e, 3));
    }
    // A name with its translation, where there is one.
    function withTranslation(name, translated) {
        return translated === null || translated === undefined ? name : name + ' (' + translated + ')';
    }
    function subTitle(sub) {
        if (sub.key === 0)
            return sub.name === null ? 'Global sub-module' : sub.name;
        return sub.name === null ? '(no name)' : sub.name;
    }

    function headingCell(row, level, title, meta, id) {
        var th = el('th');
        th.colSpan = COLUMNS;
        th.scope = 'colgroup';
        var heading = el('span', null, title);
        heading.setAttribute('role', 'heading');
        heading.setAttribute('aria-level', String(level));
        heading.id = id;
        th.appendChild(heading);
        th.appendChild(el('span', 'meta', meta));
        row.appendChild(th);
        return th;
    }
    function renderRow(r) {
        var v = rows[r];
        var tr = el('tr');
        tr.dataset.row = r;
        tr.tabIndex = r === active ? 0 : -1;
        tr.setAttribute('aria-rowindex', String(r + 2));
        if (v < 0) {
            var h = -1 - v;
            if (h < modules.length) {
                var module = modules[h];
                tr.className = 'module';
                headingCell(tr, 2, withTranslation(module.name === null ? '(no name)' : module.name, module.translatedName),
                            hex(module.code) + (moduleSource(module) ? ' \u00b7 ' + place(moduleSource(module), module.line) : ''),
                            'm-' + hex(module.code));
            } else {
                var sub = subs[h - modules.length];
                tr.className = 'sub';
                var meta = hex(sub.key) + (sub.symbol !== null ? ' \u00b7 ' + sub.symbol : '');
                var th = headingCell(tr, 3, withTranslation(subTitle(sub), sub.translatedName), meta,
                                     's-' + hex((sub.module.code | sub.key) >>> 0));
                if (sub.key === 0)
                    th.appendChild(el('span', 'meta global-note',
                                      'answers every code of the module whose own sub-module has no entry of its number'));
            }
            return tr;
        }
        var code = entryCode(v);
        if (code === undefined) {
            tr.className = 'entry';
            var wait = el('td', null, '\u2026');
            wait.colSpan = COLUMNS;
            tr.appendChild(wait);
            return tr;
        }
        tr.className = 'entry' + (v === target ? ' target' : '') + (r === active ? ' active' : '');
        if (v === target)
            tr.setAttribute('aria-current', 'true');
        var symbol = entryField(v, 1), text = entryField(v, 2);
        var source = entryShortSource(v);
        var cells = [[hex(code), 'code'], [signed(code), 'decimal'], [symbol, 'symbol'], [text, 'text']];
        if (language !== null)
            cells.push([entryField(v, 4), 'translation']);
        cells.push([source, 'source']);
        cells.forEach(function (cell) {
            var td = el('td', cell[1], cell[0]);
            if (cell[0])
                td.title = cell[0];
            tr.appendChild(td);
        });
        return tr;
    }
    function tableTop() {
        return table.getBoundingClientRect().top + window.scrollY + table.tHead.offsetHeight;
    }
    function geometry() {
        var total = rows.length * rowHeight;
        var height = Math.min(total, MAX_HEIGHT);
        var view = window.innerHeight;
        return { total: total, height: height, view: view, scaled: total > height };
    }
    // The scroll offset in the table at which row r comes to the top.
    function offsetOf(r, g) {
        if (!g.scaled)
            return r * rowHeight;
        var visible = Math.ceil(g.view / rowHeight);
        return Math.max(0, r / Math.max(1, rows.length - visible)) * (g.height - g.view);
    }
    function render() {
        frame = 0;
        var g = geometry();
        var headerHeight = header.offsetHeight;
        var y = Math.max(0, Math.min(window.scrollY + headerHeight - tableTop(), g.height));
        var visible = Math.ceil(g.view / rowHeight) + 1;
        var first, top;
        if (!g.scaled) {
            first = Math.floor(y / rowHeight);
            top = first * rowHeight;
        } else {
            var fraction = Math.min(1, y / Math.max(1, g.height - g.view));
            first = Math.floor(fraction * Math.max(0, rows.length - visible));
            top = y;
        }
        var start = Math.max(0, first - OVERSCAN);
        var end = Math.min(rows.length, first + visible + OVERSCAN);
        top -= (first - start) * rowHeight;
        var fragment = document.createDocumentFragment();
        var before = el('tr', 'spacer');
        before.setAttribute('aria-hidden', 'true');
        before.appendChild(el('td')).colSpan = COLUMNS;
        before.firstChild.style.height = Math.max(0, top) + 'px';
        fragment.appendChild(before);
        for (var r = start; r < end; ++r)
            fragment.appendChild(renderRow(r));
        var after = el('tr', 'spacer');
        after.setAttribute('aria-hidden', 'true');
        after.appendChild(el('td')).colSpan = COLUMNS;
        after.firstChild.style.height = Math.max(0, g.height - Math.max(0, top) - (end - start) * rowHeight) + 'px';
        fragment.appendChild(after);
        var focused = document.activeElement && body.contains(document.activeElement);
        body.textContent = '';
        body.appendChild(fragment);
        table.setAttribute('aria-rowcount', String(rows.length + 1));
        if (focused)
            focusActive(false);
    }
    function schedule() {
        if (!frame)
            frame = requestAnimationFrame(render);
    }
    function scrollToRow(r) {
        var g = geometry();
        var y = tableTop() + offsetOf(r, g) - header.offsetHeight - 2 * rowHeight;
        window.scrollTo(0, Math.max(0, y));
        render();
    }
    function rowElement(r) {
        return body.querySelector('tr[data-row="' + r + '"]');
    }
    function focusActive(scroll) {
        var tr = rowElement(active);
        if (!tr && scroll) {
            scrollToRow(active);
            tr = rowElement(active);
        }
        if (tr) {
            tr.focus({ preventScroll: !scroll });
            if (scroll) {
                var box = tr.getBoundingClientRect();
                var headerHeight = header.offsetHeight + table.tHead.offsetHeight;
                if (box.top < headerHeight || box.bottom > window.innerHeight - detailHeight())
                    scrollToRow(active);
                tr = rowElement(active);
                if (tr)
                    tr.focus({ preventScroll: true });
            }
        }
    }
    function detailHeight() {
        return detail.hidden ? 0 : detail.offsetHeight;
    }
    function setActive(r, scroll) {
        if (!rows.length)
            return;
        active = Math.max(0, Math.min(rows.length - 1, r));
        render();
        focusActive(scroll);
        // The details follow the selection: a heading has none.
        if (!detail.hidden) {
            if (rows[active] >= 0)
                showDetail(rows[active]);
            else
                hideDetail();
        }
    }

    // ---- The selected code -----------------------------------------------
    function showDetail(e) {
        var sub = subs[entrySub[e]];
        var code = entryCode(e);
        var fields = [
            ['Code', hex(code)], ['Decimal', signed(code) + ' (unsigned ' + String(code >>> 0) + ')'],
            ['Symbol', entryField(e, 1)], ['Text', entryField(e, 2)]];
        if (language !== null)
            fields.push(['Text (' + language + ')', entryField(e, 4) === null ? '(not translated)' : entryField(e, 4)]);
        fields = fields.concat([
            ['Module', (sub.module.name === null ? '' : sub.module.name) + ' (' + hex(sub.module.code) + ')'],
            ['Sub-module', subTitle(sub) + ' (' + hex(sub.key) + (sub.symbol !== null ? ', ' + sub.symbol : '') + ')'],
            ['Source', entrySource(e) || moduleSource(sub.module)]]);
        var answers = answersByEntry.get(e) || [];
        answers.forEach(function (answer) {
            if (answer.global)
                fields.push(['Answers', hex(answer.code) + ': its own sub-module has no entry of this number, so the database answers with this entry of the global sub-module']);
        });
        detailFields.textContent = '';
        fields.forEach(function (field) {
            detailFields.appendChild(el('dt', null, field[0]));
            detailFields.appendChild(el('dd', null, field[1] === null ? '(none)' : field[1]));
        });
        detail.hidden = false;
    }
    function hideDetail() {
        detail.hidden = true;
    }

    // ---- Searching and the fragment ----------------------------------------
    function plural(n, one, many) {
        return n.toLocaleString('en') + ' ' + (n === 1 ? one : many);
    }
    function showAll(message) {
        rows = fullRows;
        answersByEntry = new Map();
        status.textContent = message || plural(entryCount, 'code', 'codes') + ' in ' +
            plural(modules.length, 'module', 'modules');
    }
    var searchPending = false;
    function runSearch() {
        var query = input.value;
        var result = search(query);
        target = -1;
        active = 0;
        searchPending = false;
        if (!result) {
            showAll();
        } else if (result.pending) {
            // Asked again once the whole catalogue has arrived.
            searchPending = true;
            status.textContent = 'Reading the catalogue\u2026';
            return;
        } else {
            rows = result.rows;
            answersByEntry = new Map();
            var notes = [];
            result.answers.forEach(function (answer) {
                var list = answersByEntry.get(answer.entry) || [];
                list.push(answer);
                answersByEntry.set(answer.entry, list);
                if (answer.global)
                    notes.push(hex(answer.code) + ' is answered by the global sub-module');
            });
            status.textContent = (result.count ? plural(result.count, 'code matches', 'codes match')
                                               : 'No code matches') +
                (notes.length ? '; ' + notes.join('; ') : '');
            if (result.answers.length === 1)
                target = result.answers[0].entry;
        }
        // Details that stay open follow the search: to its one answer, or
        // away.
        if (!detail.hidden) {
            if (target >= 0)
                showDetail(target);
            else
                hideDetail();
        }
        window.scrollTo(0, 0);
        render();
    }
    var fragmentPending = false;
    function openFragment() {
        fragmentPending = false;
        var fragment = location.hash.slice(1);
        try {
            fragment = decodeURIComponent(fragment);
        } catch (error) {
            // Not percent-encoded UTF-8: taken as it stands.
        }
        if (!fragment)
            return;
        var heading = /^([ms])-(0x[0-9a-f]{1,8})$/i.exec(fragment);
        input.value = '';
        showAll();
        target = -1;
        // A link shows its own code's details, or none.
        hideDetail();
        if (heading) {
            var code = parseInt(heading[2], 16) >>> 0;
            for (var r = 0; r < fullRows.length; ++r) {
                var v = fullRows[r];
                if (v >= 0)
                    continue;
                var h = -1 - v;
                var hit = heading[1].toLowerCase() === 'm'
                    ? h < modules.length && modules[h].code === code
                    : h >= modules.length && ((subs[h - modules.length].module.code | subs[h - modules.length].key) >>> 0) === code;
                if (hit) {
                    active = r;
                    scrollToRow(r);
                    focusActive(false);
                    return;
                }
            }
            status.textContent = 'Nothing here is called ' + fragment;
            return;
        }
        var codes = spelledCodes(fragment);
        var answer = codes.length ? resolve(codes[0]) : null;
        if (answer === undefined) {
            fragmentPending = true;
            return;
        }
        if (!answer) {
            status.textContent = 'The catalogue has no entry for ' + fragment;
            render();
            return;
        }
        target = answer.entry;
        answersByEntry = new Map([[answer.entry, [answer]]]);
        var row = fullRows.indexOf(answer.entry);
        active = row;
        status.textContent = hex(answer.code) + (answer.global ? ' is answered by the global sub-module' : '');
        scrollToRow(Math.max(0, row));
        focusActive(false);
        showDetail(answer.entry);
    }

    // ---- Print: what is shown, each module as a table of its own ---------
    // A search prints its result, a module's link that module, and nothing
    // chosen the whole catalogue; but never more than PRINT_LIMIT codes,
    // which keeps the printed document, all of it built at once, bounded.
    var PRINT_LIMIT = 20000;
    var printedFor = null;
    function printedModule() {
        var heading = /^#m-(0x[0-9a-f]{1,8})$/i.exec(location.hash);
        return heading ? moduleByCode.get(parseInt(heading[1], 16) >>> 0) || null : null;
    }
    function printNote(root, text) {
        root.appendChild(el('p', 'print-note', text));
    }
    function printSection(module, entries) {
        var section = el('section');
        section.appendChild(el('h2', null, withTranslation(module.name === null ? '(no name)' : module.name, module.translatedName) + ' \u2013 ' + hex(module.code)));
        if (moduleSource(module))
            section.appendChild(el('p', 'source', place(moduleSource(module), module.line)));
        var t = el('table');
        var head = t.createTHead().insertRow();
        (language === null ? ['Code', 'Decimal', 'Symbol', 'Text', 'Line']
                           : ['Code', 'Decimal', 'Symbol', 'Text', 'Text (' + language + ')', 'Line']).forEach(function (title) {
            var th = el('th', null, title);
            th.scope = 'col';
            head.appendChild(th);
        });
        var tbody = null;
        var current = -1;
        entries.forEach(function (e) {
            var sub = subs[entrySub[e]];
            if (sub.index !== current) {
                current = sub.index;
                tbody = el('tbody');
                var tr = tbody.insertRow();
                var th = el('th', null, withTranslation(subTitle(sub), sub.translatedName) + ' \u2013 ' + hex(sub.key) + (sub.symbol !== null ? ' ' + sub.symbol : ''));
                th.colSpan = COLUMNS;
                th.scope = 'rowgroup';
                tr.appendChild(th);
                t.appendChild(tbody);
            }
            var row = tbody.insertRow();
            var code = entryCode(e);
            var line = entryField(e, 3);
            var values = [hex(code), signed(code), entryField(e, 1), entryField(e, 2)];
            if (language !== null)
                values.push(entryField(e, 4));
            values.push(line > 0 ? String(line) : '');
            values.forEach(function (value) {
                row.insertCell().textContent = value === null ? '' : value;
            });
        });
        section.appendChild(t);
        return section;
    }
    function renderPrint() {
        var searched = rows !== fullRows;
        var module = searched ? null : printedModule();
        var key = searched ? 'search\u0001' + input.value : module ? 'module\u0001' + module.index : 'all';
        if (printedFor === key)
            return;
        printedFor = key;
        var root = document.getElementById('print');
        root.textContent = '';
        var fragment = document.createDocumentFragment();
        fragment.appendChild(el('h1', null, document.title));
        var entries = [];
        if (searched) {
            printNote(fragment, 'Codes found by \u201c' + input.value + '\u201d');
            for (var r = 0; r < rows.length; ++r) {
                if (rows[r] >= 0)
                    entries.push(rows[r]);
            }
        } else if (module) {
            for (var e = module.firstEntry; e < module.endEntry; ++e)
                entries.push(e);
        } else if (entryCount > PRINT_LIMIT) {
            // Too many to print at once: what there is, and how to print it.
            printNote(fragment, plural(entryCount, 'code', 'codes') + ' in ' + plural(modules.length, 'module', 'modules') +
                      ', more than can be printed at once: search for what to print, or open a module by its link, and print again.');
            var list = el('ul');
            modules.forEach(function (module) {
                list.appendChild(el('li', null, (module.name === null ? '(no name)' : module.name) + ' \u2013 ' + hex(module.code) +
                                    ': ' + plural(module.endEntry - module.firstEntry, 'code', 'codes')));
            });
            fragment.appendChild(list);
            root.appendChild(fragment);
            return;
        } else {
            for (var all = 0; all < entryCount; ++all)
                entries.push(all);
        }
        if (entries.length > PRINT_LIMIT) {
            printNote(fragment, 'The first ' + plural(PRINT_LIMIT, 'code', 'codes') + ' of ' + entries.length.toLocaleString('en') +
                      '; narrow the search to print the rest.');
            entries.length = PRINT_LIMIT;
        }
        // By module, in the order shown.
        var start = 0;
        while (start < entries.length) {
            var owner = subs[entrySub[entries[start]]].module;
            load(owner);
            var end = start;
            while (end < entries.length && subs[entrySub[entries[end]]].module === owner)
                ++end;
            fragment.appendChild(printSection(owner, entries.slice(start, end)));
            start = end;
        }
        root.appendChild(fragment);
    }

    // ---- Module links --------------------------------------------------
    (function () {
        var list = document.getElementById('module-links');
        var fragment = document.createDocumentFragment();
        modules.forEach(function (module) {
            var item = el('li');
            var link = el('a', null, (module.name === null ? '(no name)' : module.name));
            link.href = '#m-' + hex(module.code);
            link.title = hex(module.code);
            item.appendChild(link);
            var inner = el('ul');
            module.subs.forEach(function (sub) {
                var subItem = el('li');
                var subLink = el('a', null, subTitle(sub));
                subLink.href = '#s-' + hex((module.code | sub.key) >>> 0);
                subLink.title = hex(sub.key);
                subItem.appendChild(subLink);
                inner.appendChild(subItem);
            });
            item.appendChild(inner);
            fragment.appendChild(item);
        });
        list.appendChild(fragment);
    })();

    // ---- Keys and events -------------------------------------------------
    function pageRows() {
        return Math.max(1, Math.floor((window.innerHeight - header.offsetHeight) / rowHeight) - 2);
    }
    body.addEventListener('keydown', function (event) {
        var moves = { ArrowDown: 1, ArrowUp: -1, PageDown: pageRows(), PageUp: -pageRows() };
        if (event.key in moves) {
            setActive(active + moves[event.key], true);
        } else if (event.key === 'Home') {
            setActive(0, true);
        } else if (event.key === 'End') {
            setActive(rows.length - 1, true);
        } else if (event.key === 'Enter' || event.key === ' ') {
            if (rows[active] >= 0)
                showDetail(rows[active]);
        } else if (event.key === 'Escape') {
            hideDetail();
            input.focus();
        } else {
            return;
        }
        event.preventDefault();
    });
    body.addEventListener('click', function (event) {
        var tr = event.target.closest('tr[data-row]');
        if (!tr)
            return;
        active = Number(tr.dataset.row);
        render();
        focusActive(false);
        if (rows[active] >= 0)
            showDetail(rows[active]);
    });
    input.addEventListener('input', runSearch);
    input.addEventListener('keydown', function (event) {
        if (event.key === 'ArrowDown' || event.key === 'Enter') {
            event.preventDefault();
            var r = 0;
            while (r < rows.length && rows[r] < 0)
                ++r;
            if (r < rows.length)
                setActive(r, true);
        } else if (event.key === 'Escape') {
            input.value = '';
            hideDetail();
            runSearch();
        }
    });
    document.addEventListener('keydown', function (event) {
        if (event.key === '/' && document.activeElement !== input) {
            event.preventDefault();
            // After the key's own event, which must not type into the box.
            setTimeout(function () {
                input.focus();
                input.select();
            }, 0);
        }
    });
    document.getElementById('detail-close').addEventListener('click', function () {
        hideDetail();
        focusActive(false);
    });
    document.getElementById('modules').addEventListener('click', function (event) {
        var link = event.target.closest('a');
        if (link && link.getAttribute('href') === location.hash)
            openFragment();
    });
    window.addEventListener('scroll', schedule, { passive: true });
    window.addEventListener('resize', function () {
        measure();
        schedule();
    });
    window.addEventListener('hashchange', openFragment);
    window.addEventListener('beforeprint', renderPrint);
    window.matchMedia('print').addListener(function (query) {
        if (query.matches)
            renderPrint();
    });

    function measure() {
        document.documentElement.style.setProperty('--header', header.offsetHeight + 'px');
        var probe = body.querySelector('tr.entry, tr.sub, tr.module');
        if (probe)
            rowHeight = probe.getBoundingClientRect().height || rowHeight;
    }

    showAll();
    render();
    measure();
    render();
    if (location.hash)
        openFragment();
    performance.mark('oxerr-ready');
    // The rest of the catalogue has arrived: what waited for it goes on.
    function completed() {
        complete = true;
        render();
        if (fragmentPending)
            openFragment();
        if (searchPending)
            runSearch();
        if (entryCount <= PRINT_AHEAD)
            renderPrint();
        setTimeout(indexLater, 50);
        document.documentElement.dataset.ready = 'true';
    }
    if (complete)
        completed();
    else
        document.addEventListener('DOMContentLoaded', completed);

})();
