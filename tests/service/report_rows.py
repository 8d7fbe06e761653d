"""Prints the rows of the first sheet of a .xls (xlrd) or .xlsx/.xlsm (openpyxl) workbook.

One line per non-empty row: its number, then its cells separated by tabs, trailing empty cells
dropped. Whole numbers print without a fraction, dates as YYYY-MM-DD HH:MM:SS; a last line
"heights" lists "row=points" for rows with a height of their own.
"""
import datetime
import sys


def text(value):
    if value is None:
        return ""
    if isinstance(value, datetime.datetime):
        return value.strftime("%Y-%m-%d %H:%M:%S")
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def xls_rows(path):
    import xlrd

    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    rows = []
    for r in range(sheet.nrows):
        cells = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            value = cell.value
            if cell.ctype == xlrd.XL_CELL_DATE:
                value = xlrd.xldate.xldate_as_datetime(value, book.datemode)
            elif cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                value = None
            cells.append(text(value))
        rows.append((r + 1, cells))
    heights = {r + 1: info.height / 20.0 for r, info in sheet.rowinfo_map.items()}
    return rows, heights


def xlsx_rows(path):
    import openpyxl

    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        rows.append((row[0].row, [text(cell.value) for cell in row]))
    heights = {r: info.height for r, info in sheet.row_dimensions.items() if info.customHeight}
    return rows, heights


def main(path):
    rows, heights = xls_rows(path) if path.lower().endswith(".xls") else xlsx_rows(path)
    for number, cells in rows:
        while cells and cells[-1] == "":
            cells.pop()
        if cells:
            print("\t".join([str(number)] + cells))
    print("heights", " ".join("%d=%g" % (r, h) for r, h in sorted(heights.items())))


main(sys.argv[1])
