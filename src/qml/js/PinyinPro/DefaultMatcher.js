// match(text, keyword) with the default options, over memoised readings.
//
// Appended to the library's module by cmake/PinyinProModule.cmake; it runs in
// the module's own scope (MAX_PINYIN_LENGTH, DefaultMatchOptions; textReadings,
// initialBit and PairCode from ReadingMemo.js; prepareKeyword from
// PinyinCache.js). The product picker matches every product name at every
// keystroke without options; the build step lets the library's match hand such
// calls to matchWithDefaultOptions. It fills the same table as the library's
// from-the-start matcher with the default options (precision "first",
// lastPrecision "start", not continuous, blanks in the keyword ignored, case
// ignored), cell by cell in the same order and with the same rules for which
// list of matched characters a cell keeps, so it returns the same indices.
//
// It differs only in cost. Readings come from the memo; a text none of whose
// characters can begin the keyword is passed over at once, and so is a cell
// whose character has no reading that begins with the keyword letter. Nothing is
// allocated while the table is filled: every allocation in Qt's engine brings
// the next garbage collection nearer, and each one walks the library's large
// dictionaries. So the table keeps two rows of cell numbers, and a cell (a
// list of matched characters) is a number in a pool of its count, its last
// index and the cell it grew from, reused by every call.

// The keyword of the latest call, prepared: the picker asks with one keyword
// for every product. Per letter: its code, its bit in a set of initials, and
// the rest of the keyword from it on.
const preparedKeyword = { given: null, text: "", codes: [], bits: [], tails: [] };

function keywordForMatching(keyword) {
    if (keyword !== preparedKeyword.given) {
        const text = prepareKeyword(keyword, DefaultMatchOptions);
        preparedKeyword.given = keyword;
        preparedKeyword.text = text;
        preparedKeyword.codes = [];
        preparedKeyword.bits = [];
        preparedKeyword.tails = [];
        for (let at = 0; at < text.length; ++at) {
            preparedKeyword.codes.push(text.charCodeAt(at));
            preparedKeyword.bits.push(initialBit(text.charCodeAt(at)));
            preparedKeyword.tails.push(text.slice(at));
        }
    }
    return preparedKeyword;
}

// Whether some character of the text, or the first letter of one of its
// readings, may be the keyword's first letter: no match can begin otherwise.
// Known for the letters a to z; any other first letter is left to the table.
function mayBegin(entry, prepared) {
    const bit = prepared.bits[0];
    return bit === 0 || (entry.openingLetters & bit) !== 0;
}

// The cell pool; cell 0 matches nothing and NoCell stands for no list at all.
const NoCell = -1;
const cellCount = [0];
const cellIndex = [-1];
const cellBefore = [NoCell];
let cellsInUse = 1;

function withCharacter(cell, index) {
    const grown = cellsInUse++;
    cellCount[grown] = cellCount[cell] + 1;
    cellIndex[grown] = index;
    cellBefore[grown] = cell;
    return grown;
}

// A cell of the table keeps the first list that reaches it, or a longer one.
function keepLonger(row, column, cell) {
    const kept = row[column];
    if (kept === NoCell || cellCount[cell] > cellCount[kept])
        row[column] = cell;
}

const rowAbove = [];
const rowBeingFilled = [];

function readingStartingWith(readings, tail) {
    for (let r = 0; r < readings.length; ++r) {
        if (readings[r].startsWith(tail))
            return true;
    }
    return false;
}

function readingWithInitial(readings, letterCode) {
    for (let r = 0; r < readings.length; ++r) {
        if (readings[r].charCodeAt(0) === letterCode)
            return true;
    }
    return false;
}

// The length of the first reading spelt out in full at position `at` of the
// keyword; 0 when there is none, or when that reading is blank (it spells
// nothing, as in the library).
function wholeReadingAt(readings, keyword, at) {
    for (let r = 0; r < readings.length; ++r) {
        if (keyword.startsWith(readings[r], at))
            return readings[r].length;
    }
    return 0;
}

// The cell of the matched characters, or NoCell. Row i of the table holds,
// for each count of keyword letters read, the characters matched within the
// first i characters of the text; column 0 and row 0 start with no character.
function matchCells(entry, prepared) {
    const keyword = prepared.text;
    const length = keyword.length;
    if (length === 0 || !mayBegin(entry, prepared))
        return NoCell;
    cellsInUse = 1;
    let previous = rowAbove;
    let current = rowBeingFilled;
    for (let column = 0; column <= length; ++column)
        previous[column] = 0;
    const { codes, readings, initials } = entry;
    const letterCodes = prepared.codes;
    const letterBits = prepared.bits;
    for (let row = 1; row <= codes.length; ++row) {
        // A character may be passed over: the row starts as a copy of the one
        // above, except its last column.
        for (let column = 0; column < length; ++column)
            current[column] = previous[column];
        current[length] = NoCell;
        const charCode = codes[row - 1];
        const charInitials = initials[row - 1];
        const charReadings = readings[row - 1];
        for (let column = 1; column <= length; ++column) {
            const start = previous[column - 1];
            // Past the first letter, only a match under way may go on.
            if (start === NoCell || (column !== 1 && cellCount[start] === 0))
                continue;
            const letterCode = letterCodes[column - 1];
            let taken = NoCell;
            if (charCode === letterCode) {
                taken = withCharacter(start, row - 1);
                keepLonger(current, column, taken);
                if (column === length)
                    return current[column];
            }
            // Every rule below needs a reading that begins with this letter.
            const bit = letterBits[column - 1];
            if (bit !== 0 ? (charInitials & bit) === 0 : !readingWithInitial(charReadings, letterCode))
                continue;
            // The rest of the keyword may be the beginning of the last reading.
            if (length - column <= MAX_PINYIN_LENGTH && readingStartingWith(charReadings, prepared.tails[column - 1]))
                return taken !== NoCell ? taken : withCharacter(start, row - 1);
            if (taken === NoCell)
                taken = withCharacter(start, row - 1);
            keepLonger(current, column, taken);
            const whole = wholeReadingAt(charReadings, keyword, column - 1);
            if (whole > 0)
                keepLonger(current, column - 1 + whole, taken);
        }
        const filled = current;
        current = previous;
        previous = filled;
    }
    return NoCell;
}

// The indices in the lower-cased text of the cell's characters (both halves
// of a surrogate pair), as the library reports them; filled from the last.
function textIndices(entry, cell) {
    let size = 0;
    for (let at = cell; cellCount[at] > 0; at = cellBefore[at])
        size += entry.codes[cellIndex[at]] === PairCode ? 2 : 1;
    const indices = new Array(size);
    for (let at = cell; cellCount[at] > 0; at = cellBefore[at]) {
        const index = cellIndex[at];
        if (entry.codes[index] === PairCode)
            indices[--size] = entry.offsets[index] + 1;
        indices[--size] = entry.offsets[index];
    }
    return indices;
}

// The result of match(text, keyword) without options, or undefined for
// arguments the library's own path must handle (and report).
function matchWithDefaultOptions(text, keyword) {
    if (typeof text !== "string" || typeof keyword !== "string")
        return undefined;
    const entry = textReadings(text);
    const cell = matchCells(entry, keywordForMatching(keyword));
    return cell === NoCell ? null : textIndices(entry, cell);
}
