#!/usr/bin/python3
"""ReportLab's side of bench-report-pdf: the SIF table drawn with platypus, one Table per product
(its grey heading row repeated on a new page), the page header with the column headings and the
page footer drawn on every page, the totals and footnotes at the end.

usage: reportlab_peer.py OUT.pdf ROWS PRODUCTS
prints: seconds=S pages=N maxrss_kb=K   (S from the rows in memory to the file closed)
"""
import datetime
import resource
import sys
import time

from reportlab.lib import colors
from reportlab.lib.enums import TA_CENTER
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import mm
from reportlab.platypus import Paragraph, SimpleDocTemplate, Table, TableStyle

PAGE = (210.08 * mm, 297.13 * mm)
MARGIN = 6.35 * mm
HEADER, HEADINGS, FOOTER = 41.54 * mm, 7.94 * mm, 6.62 * mm
FROM = [0.00, 20.67, 34.94, 51.35, 75.71, 91.57, 106.91, 125.97, 139.19, 151.36, 164.06, 178.60, 197.30]
WIDTHS = [(b - a) * mm for a, b in zip(FROM, FROM[1:])]
HEADINGS_TEXT = ["Estabelecimento Produtor", "Lote", "Data de Abate", "Código Rastreabilidade",
                 "Data de Desossa", "Data Produção", "Data Congelamento", "Data Validade", "Nº Peças",
                 "Nº Volumes", "Peso Bruto (Kg)", "Peso Líquido (Kg)"]
FOOTNOTES = [
    "(1) Informar o número de registro do estabelecimento produtor.",
    "(2) O lote definido pela empresa deve estar claramente descrito em seus PAC, como forma a garantir a "
    "perfeita identificação nas cargas embarcadas. Quando o lote definido pela empresa for a data de produção, "
    "essa informação deve ser repetida.",
    "(3) A data de abate é obrigatória para os abatedouros frigoríficos e Unidade de Beneficiamento de carnes "
    "para identificação de produtos em natureza.Para os demais produtos anular com “xxx”.",
    "(4) Informar o código de rastreabilidade obrigatoriamente para bovinos. Se aplicável, informar o código "
    "para as demais espécies.",
    "(5) Data Desossa: informar a data de desossa, se aplicável",
    "(6) Data de Congelamento/ Tratamento: informar data final do congelamento ou do tratamento realizado.",
    "(7) N°  Peças: informar  o número  de  peças referente  a unidade  total  produzida (A  quantidade  de  "
    "peças  deve  ser  informada quando  da  solicitação  de  certificado  de partes  animais (quartos/grandes "
    "cortes).  Nos casos de caixas ou sacos inserir NÃO SE APLICA (NA)).",
    "(8) N° Volume: informar o número de caixas, sacos ou outro, relativo ao carregamento"]


def rows(count, products):
    """The same values as BenchRows.cpp."""
    start = datetime.date(2026, 1, 1)
    out = []
    for i in range(count):
        product = i * products // count
        lot = start + datetime.timedelta(days=i % 60)
        net = 20 + (i % 97) * 0.125
        out.append((1000 + product, "CORTE BOVINO DESOSSADO CONGELADO %d - EMBALADO A VACUO" % (1000 + product),
                    2500 + product % 7, lot, lot, "BR%013d" % (105000000000 + i),
                    (lot + datetime.timedelta(days=1)).strftime("%d/%m/%Y"), lot + datetime.timedelta(days=1),
                    lot + datetime.timedelta(days=3), lot + datetime.timedelta(days=365), str(4 + i % 9),
                    1 + i % 3, net + 0.6, net))
    return out


def weight(value):
    return f"{value:,.3f}".replace(",", "_").replace(".", ",").replace("_", ".")


def day(value):
    return value.strftime("%d/%m/%Y")


def number(value):
    return str(int(value)) if value == int(value) else str(value).replace(".", ",")


GRID = TableStyle([("GRID", (0, 0), (-1, -1), 0.75, colors.black), ("FONT", (0, 0), (-1, -1), "Helvetica-Bold", 6),
                   ("ALIGN", (0, 0), (-1, -1), "CENTER"), ("VALIGN", (0, 0), (-1, -1), "MIDDLE"),
                   ("SPAN", (0, 0), (-1, 0)), ("GRID", (0, 0), (-1, 0), 0, colors.white),
                   ("BACKGROUND", (0, 0), (-1, 0), colors.Color(212 / 255, 212 / 255, 212 / 255)),
                   ("BOX", (0, 0), (-1, 0), 0.75, colors.black), ("ALIGN", (0, 0), (-1, 0), "LEFT"),
                   ("FONT", (0, 0), (-1, 0), "Helvetica", 6)])


def build(out, data):
    heading_style = ParagraphStyle("h", fontName="Helvetica-Bold", fontSize=6, leading=7, alignment=TA_CENTER)
    headings = Table([[Paragraph(t, heading_style) for t in HEADINGS_TEXT]], colWidths=WIDTHS,
                     rowHeights=[HEADINGS])
    headings.setStyle(TableStyle([("GRID", (0, 0), (-1, -1), 0.75, colors.black),
                                  ("VALIGN", (0, 0), (-1, -1), "MIDDLE")]))
    pages = [0]

    def page(canvas, doc):
        pages[0] += 1
        width, height = PAGE
        top = height - MARGIN
        canvas.saveState()
        canvas.setFont("Helvetica-Bold", 12)
        for text, y in (("ANEXO V", 0.79), ("RELATÓRIO DE RASTREABILIDADE nº", 7.68), ("CÁRNEOS", 15.89)):
            canvas.drawCentredString(width / 2, top - y * mm - 12, text)
        canvas.setFont("Helvetica", 9)
        canvas.drawString(MARGIN + 0.53 * mm, top - 29.37 * mm - 9,
                          "1. Relacionado ao Relatório de Carga para Embasamento de Certificação: ")
        canvas.setFont("Helvetica-Bold", 7)
        canvas.drawString(MARGIN + 5.55 * mm, top - 37.84 * mm - 7, "IDENTIFICAÇÃO DOS  PRODUTOS")
        headings.wrapOn(canvas, width, HEADINGS)
        headings.drawOn(canvas, MARGIN, top - HEADER - HEADINGS)
        canvas.setFont("Helvetica", 5)
        canvas.drawString(MARGIN + 1.59 * mm, MARGIN + 2.5 * mm,
                          "Responsável pelas informações prestadas: RT/CQ responsável pela emissão da DCPOA")
        canvas.setFont("Helvetica", 6)
        canvas.drawString(MARGIN + 186.81 * mm, MARGIN + 2.5 * mm, "Página")
        canvas.setFont("Helvetica-Bold", 6)
        canvas.drawString(MARGIN + 194.10 * mm, MARGIN + 2.5 * mm, str(doc.page))
        canvas.restoreState()

    story = []
    count = 0
    i = 0
    while i < len(data):
        code = data[i][0]
        count += 1
        table = [["Produto %d: %s" % (count, data[i][1])] + [""] * 11]
        while i < len(data) and data[i][0] == code:
            r = data[i]
            table.append([number(r[2]), day(r[3]), day(r[4]), r[5], r[6], day(r[7]), day(r[8]), day(r[9]), r[10],
                          number(r[11]), weight(r[12]), weight(r[13])])
            i += 1
        t = Table(table, colWidths=WIDTHS, rowHeights=[7.14 * mm] + [5.82 * mm] * (len(table) - 1), repeatRows=1)
        t.setStyle(GRID)
        story.append(t)
    totals = Table([["Total"] + [""] * 8 + [number(sum(r[11] for r in data)), weight(sum(r[12] for r in data)),
                                            weight(sum(r[13] for r in data))]],
                   colWidths=WIDTHS, rowHeights=[5.01 * mm])
    totals.setStyle(TableStyle([("BOX", (0, 0), (-1, -1), 0.75, colors.black),
                                ("BOX", (9, 0), (10, 0), 0.75, colors.black),
                                ("FONT", (0, 0), (-1, -1), "Helvetica", 6), ("ALIGN", (0, 0), (-1, -1), "CENTER")]))
    story.append(totals)
    notes = ParagraphStyle("n", fontName="Helvetica", fontSize=6, leading=7)
    story.extend(Paragraph(text, notes) for text in FOOTNOTES)
    doc = SimpleDocTemplate(out, pagesize=PAGE, leftMargin=MARGIN, rightMargin=MARGIN,
                            topMargin=MARGIN + HEADER + HEADINGS, bottomMargin=MARGIN + FOOTER, title="Report")
    doc.build(story, onFirstPage=page, onLaterPages=page)
    return pages[0]


def main():
    out, count, products = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    data = rows(count, products)
    start = time.perf_counter()
    pages = build(out, data)
    seconds = time.perf_counter() - start
    print("seconds=%.4f pages=%d maxrss_kb=%d" % (seconds, pages,
                                                   resource.getrusage(resource.RUSAGE_SELF).ru_maxrss))


if __name__ == "__main__":
    main()
