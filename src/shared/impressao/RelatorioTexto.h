#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// A text report for dot-matrix and roll printers: pages of pieces of text placed by line and column of the
// page's base grid, each with its own pitch and style. The report only keeps the pieces; EscP turns them
// into the printer's bytes and a preview draws them.
namespace pellurix {

// Pitches of a piece. A piece keeps its own character width: 80 NORMAL, 96 COMP12, 137 COMP17, 160 COMP20
// or 68 EXPANDIDO characters fill the same 8-inch line.
enum class TamanhoFonte { Normal, Comp12, Comp17, Comp20, Expandido };
// Default pitch of a report: the base grid's column width and the size of pieces without a size of their own.
enum class TamanhoPadrao { S05cpp, S10cpp, S12cpp, S17cpp, S20cpp };

struct FonteTexto {
    bool padrao = true; // the report's default pitch; otherwise `tamanho`
    TamanhoFonte tamanho = TamanhoFonte::Normal;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;

    static FonteTexto doTamanho(TamanhoFonte tamanho)
    {
        FonteTexto f;
        f.padrao = false;
        f.tamanho = tamanho;
        return f;
    }
    bool operator==(const FonteTexto&) const = default;
};

struct PecaTexto {
    int linha = 1; // 1-based
    int coluna = 1; // 1-based, in the base grid of the report's default pitch
    QString texto;
    FonteTexto fonte;
};

struct ConfiguracaoTexto {
    int colunas = 137;
    int linhasPorPagina = 66;
    int linhasPorPolegada = 6; // 6 or 8
    TamanhoPadrao fontePadrao = TamanhoPadrao::S17cpp;
    int paginaInicial = 1; // first and last page sent to the printer
    int paginaFinal = 9999;
    int copias = 1;
};

class RelatorioTexto {
public:
    RelatorioTexto() = default;
    explicit RelatorioTexto(const ConfiguracaoTexto& configuracao);

    const ConfiguracaoTexto& configuracao() const { return m_configuracao; }
    ConfiguracaoTexto& configuracao() { return m_configuracao; }

    // Opening empties the report and starts page 1; a second open while open, and a piece outside an open
    // report or before line or column 1, raise Erro (the programmer's fault, reported as such).
    void abrir();
    void fechar();
    bool aberto() const { return m_aberto; }

    void imprimir(int linha, int coluna, const QString& texto, const FonteTexto& fonte = {});
    // The text centred on a column of the grid, in the default pitch.
    void imprimirCentralizado(int linha, int colunaCentro, const QString& texto);
    // The value formatted with the picture mask, right-aligned to the mask's length from the column.
    void imprimirNumero(
        int linha, int coluna, const Decimal& valor, const QString& mascara, const FonteTexto& fonte = {});
    void novaPagina();

    int paginaAtual() const { return static_cast<int>(m_paginas.size()); }
    const QList<QList<PecaTexto>>& paginas() const { return m_paginas; }

    // State of the report being composed, shared by the header, footer and break routines.
    QString titulo;
    int iLinhaRelatorio = 1;
    int iColunaRelatorio = 1;
    int iPaginaRelatorio = 0;
    int iLinhaAposCabecalho = 0;
    // The printer chosen for it (empty: the workstation's choice at output).
    QString impressora;
    // The preview's print button is disabled (the user may look at the document but lacks the right
    // to print it from there).
    bool impressaoBloqueada = false;

private:
    ConfiguracaoTexto m_configuracao;
    QList<QList<PecaTexto>> m_paginas;
    bool m_aberto = false;
};

} // namespace pellurix
