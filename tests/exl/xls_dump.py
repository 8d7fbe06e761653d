"""Prints what an independent reader (xlrd) finds in a .xls file, one fact a line."""
import sys

import xlrd


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    for sheet in book.sheets():
        print("sheet", sheet.name)
        for row in range(sheet.nrows):
            for col in range(sheet.ncols):
                cell = sheet.cell(row, col)
                name = xlrd.cellname(row, col)
                kind = xlrd.sheet.ctype_text.get(cell.ctype, "?")
                if cell.ctype != xlrd.XL_CELL_EMPTY and cell.ctype != xlrd.XL_CELL_BLANK:
                    value = cell.value
                    if cell.ctype == xlrd.XL_CELL_ERROR:
                        value = xlrd.error_text_from_code[value]
                    elif isinstance(value, float) and value.is_integer():
                        value = int(value)
                    print("cell", name, kind, value)
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                print("style", name, "font=%s size=%g bold=%d italic=%d wrap=%d format=%s" % (
                    font.name, font.height / 20, font.bold, font.italic,
                    xf.alignment.text_wrapped, book.format_map[xf.format_key].format_str))
        for top, bottom, left, right in sheet.merged_cells:
            print("merge", xlrd.cellname(top, left) + ":" + xlrd.cellname(bottom - 1, right - 1))
        for col, info in sorted(sheet.colinfo_map.items()):
            print("width", xlrd.colname(col), info.width)
        for row, info in sorted(sheet.rowinfo_map.items()):
            print("height", row + 1, info.height)


main(sys.argv[1])
