// The save in the browser against a killed browser: Chromium (its whole process group) is
// killed with SIGKILL at random moments while the page plays the flag's example replay onto
// the page's own save (the replay's start batch, then the flag's), then started again on the
// same profile, and the save the game reads on its next start is checked:
//   - SQLite's integrity check passes, and the game did not have to set the save aside;
//   - each event is whole or absent: "coins" and "completedLevels" are (absent), (4, absent)
//     after the replay's start, or (7, 7) after the flag, with the flag's position keys
//     exactly when the flag's coins are there.
//
//   node browser_kill_campaign.js URL PLAYWRIGHT_CORE_DIR [RUNS] [SEED]
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [url, playwrightDir, runsArg, seedArg] = process.argv.slice(2);
const { chromium } = require(path.join(playwrightDir, 'playwright-core'));
const chromiumPath = process.env.BRICKHOP_CHROMIUM || '/usr/bin/chromium';
const runs = Number(runsArg || 10);
let seed = Number(seedArg || 1);
function random() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Chromium as its own process group, so that the kill takes every process of it at once.
async function startBrowser(profile) {
  const args = ['--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--no-first-run',
    '--no-default-browser-check', 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const proc = spawn(chromiumPath, args, { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const ws = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Chromium did not start: ' + text)), 20000);
    proc.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\S+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
  });
  const browser = await chromium.connectOverCDP(ws);
  const context = browser.contexts()[0];
  const page = context.pages()[0] || (await context.newPage());
  return { proc, browser, page };
}

function kill(proc) {
  try { process.kill(-proc.pid, 'SIGKILL'); } catch (e) { /* gone already */ }
}

async function waitExit(proc) {
  if (proc.exitCode !== null || proc.signalCode !== null) return;
  await new Promise((r) => proc.once('exit', r));
}

async function readSave(page) {
  // The game's next start: it opens the save (rolling a half transaction back) and shows the
  // menu; then the file as the game left it.
  await page.goto(url);
  const start = Date.now();
  for (;;) {
    const ready = await page.evaluate(() => !!(window.Module && Module.calledRun && Module.ccall &&
      JSON.parse(Module.ccall('brickhop_probe', 'string', ['string'], [''])).frame > 0)).catch(() => false);
    if (ready) break;
    if (Date.now() - start > 30000) throw new Error('the game did not start again');
    await sleep(100);
  }
  return page.evaluate(() => {
    const dir = '/save/brickhop';
    const names = FS.readdir(dir).filter((n) => n !== '.' && n !== '..');
    const db = names.includes('progress.db') ? Array.from(FS.readFile(dir + '/progress.db')) : null;
    return { names, db };
  });
}

function check(save, where, findings) {
  const backups = save.names.filter((n) => /backup/.test(n));
  if (backups.length) findings.push(`${where}: the game set the save aside (${backups.join(', ')})`);
  if (!save.db) return 'no save';
  const file = path.join(os.tmpdir(), `brickhop-kill-${process.pid}.db`);
  fs.writeFileSync(file, Buffer.from(save.db));
  const out = execFileSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
ok = db.execute("PRAGMA integrity_check").fetchone()[0]
try:
    rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
except sqlite3.OperationalError:
    rows = {}
print(json.dumps([ok, rows]))`, file]).toString();
  fs.unlinkSync(file);
  const [integrity, rows] = JSON.parse(out);
  if (integrity !== 'ok') findings.push(`${where}: integrity check: ${integrity}`);
  const coins = rows.coins, done = rows.completedLevels;
  const state = `coins ${coins}, completedLevels ${done}`;
  const whole = (coins === undefined && done === undefined) || (coins === 4 && done === undefined) ||
    (coins === 7 && done === 7);
  if (!whole) findings.push(`${where}: an event torn apart: ${state}`);
  const flagKeys = 'xPosition' in rows && 'yPosition' in rows;
  if (flagKeys !== (done === 7)) findings.push(`${where}: the flag's position keys without its level, or the other way: ${JSON.stringify(rows)}`);
  return state;
}

(async () => {
  const findings = [];
  const seen = new Map();
  for (let run = 1; run <= runs; ++run) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brickhop-kill-'));
    let b = await startBrowser(profile);
    // From the page's start to a little after the flag (frame 980 of 240 a second).
    const killAfter = Math.round(500 + random() * 6500);
    await b.page.goto(url + '?args=' + encodeURIComponent('--replay /assets/scenes/examples/flag.replay --save /save/brickhop/progress.db'));
    await sleep(killAfter);
    kill(b.proc);
    await waitExit(b.proc);
    b = await startBrowser(profile);
    let state;
    try {
      state = check(await readSave(b.page), `run ${run} (killed after ${killAfter} ms)`, findings);
    } catch (e) {
      findings.push(`run ${run}: ${e.message}`);
      state = 'not read';
    }
    console.log(`run ${run}: killed after ${killAfter} ms; the next start reads ${state}`);
    seen.set(state, (seen.get(state) || 0) + 1);
    kill(b.proc);
    await waitExit(b.proc);
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log('browser kill campaign: ' + runs + ' runs; ' + [...seen].map(([s, n]) => `${n} x ${s}`).join('; '));
  for (const f of findings) console.log('FAIL ' + f);
  process.exit(findings.length ? 1 : 0);
})().catch((e) => { console.log('FAIL the campaign ran to its end: ' + (e && e.stack || e)); process.exit(1); });
