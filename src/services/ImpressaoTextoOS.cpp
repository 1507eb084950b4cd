/*
 * Composes the text-mode print of a service order, quote or receipt, for a half or a full page,
 * and hands it to the preview, the print output or a printer queue. Imprime_OS_Texto checks its
 * arguments, loads the document, reads the print settings, adds the discount to them and then asks
 * Compoe_OS_Texto for the report. The composition writes row by row through one row counter:
 * header, client block, item area and totals, repeated for each page until the item lines run out.
 * The item area must come before the totals of its page, because it decides whether these show
 * amounts or the continuation word. The number of item rows shrinks with the optional header
 * lines, so both follow the same settings.
 */
#include "services/ImpressaoTextoOS.h"

#include "services/DadosImpressaoOS.h"
#include "shared/config/Configuracao.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/ValoresDocumento.h"

#include <algorithm>

namespace pellurix {

namespace {

const QString kMascaraValor = QStringLiteral(",##0.00");
// Widths of the six item columns of the separator rows (the printed line's last column is 12 wide and
// has no closing bar; the rows of the empty area close every column).
constexpr std::array<int, 6> kColunasVazias = { 3, 8, 13, 86, 10, 11 };

FonteTexto fonte(TamanhoFonte tamanho, bool sublinhado = false)
{
    FonteTexto f = FonteTexto::doTamanho(tamanho);
    f.sublinhado = sublinhado;
    return f;
}

// Fields built with this are joined into fixed rows, so the width asked for is part of the sum
// that makes up a row.
QString largura(const QString& texto, int n)
{
    return Alinha_Esquerda(texto, n);
}

// Right-aligned in the width; a longer text keeps its last characters (the units and cents).
QString direitaUltimos(const QString& texto, int n)
{
    return texto.size() >= n ? texto.right(n) : Alinha_Direita(texto, n);
}

QString doisDigitos(int n)
{
    return Completa_Zeros_Esquerda(QString::number(n), 2);
}

// An invalid date gives an empty text, so a closing or settlement date that is not set leaves only
// its label in the header.
QString dataCurta(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString configImpressaoTextoOS(const char* chave)
{
    // Missing keys read empty: a first installation has none of the print's texts yet, and the print
    // goes on without them, as it would after the message.
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false);
}

// A row of the empty item area: every column filled with the character and closed by a bar.
QString linhaColunas(QChar preenchimento)
{
    // The six widths add up to 131 and the six bars bring the row to 137, the same length as the
    // unbarred rows of the half page.
    QString linha;
    for (int n : kColunasVazias)
        linha += QString(n, preenchimento) + QLatin1Char('|');
    return linha;
}

// An instalment that does not exist gives 28 blanks instead of an empty text: the half page joins
// three of these in one row, and the ones to the right must keep their columns.
QString textoParcelaLarga(const PlanoImpressaoOS* p)
{
    if (!p)
        return QString(28, QLatin1Char(' '));
    return largura(aparar(p->abreviatura) + QStringLiteral(": ") + formatarComMascara(p->valor, kMascaraValor)
            + QLatin1Char(' ') + dataCurta(p->vencimento),
        28);
}

// No padding is needed here, since the full page places the second instalment of a row at a fixed
// column; a missing one is simply an empty text.
QString textoParcelaCurta(const PlanoImpressaoOS* p)
{
    if (!p)
        return {};
    return largura(p->abreviatura, 8) + QStringLiteral(": ") + formatarComMascara(p->valor, kMascaraValor)
        + QStringLiteral(" P/ ") + dataCurta(p->vencimento);
}

// Lays out one document. An object serves for one call of compor, which moves the finished report
// out of it. The half page is written in compressed type, 137 characters to a row, and most of the
// full page in normal type, 80 to a row.
class ComposicaoOS {
public:
    ComposicaoOS(const DadosImpressaoOS& dados, const ConfigOSTexto& configImpressaoTextoOS, bool meia, const QString& tipo)
        : d(dados)
        , c(configImpressaoTextoOS)
        , m_meia(meia)
        , m_tipo(aparar(tipo))
        , m_largura(meia ? 137 : 80)
        , m_itensPorPagina(Linhas_Itens_Pagina_OS(configImpressaoTextoOS, meia))
    {
        // Only "0" selects six lines per inch; any other setting, an empty one included, gives
        // eight. Linhas_Itens_Pagina_OS makes the same test, and both must agree or the rows will
        // not match the page length.
        const bool seis = aparar(c.espacamento) == QLatin1String("0");
        ConfiguracaoTexto cfg;
        cfg.colunas = 137;
        // The row counts follow the spacing so that the paper length stays put: a half page is 33
        // / 6 = 44 / 8 = 5.5 inches. The full page has 65 or 85 rows, both just under 11 inches.
        cfg.linhasPorPagina = meia ? (seis ? 33 : 44) : (seis ? 65 : 85);
        cfg.linhasPorPolegada = seis ? 6 : 8;
        cfg.fontePadrao = TamanhoPadrao::S17cpp;
        r = RelatorioTexto(cfg);
        // Title of the report as a job, also passed along to the print queue. The word printed on
        // the form itself comes from palavraTitulo.
        r.titulo = m_tipo == QLatin1String("ORC") ? QStringLiteral("Orçamento")
            : m_tipo == QLatin1String("REC")      ? QStringLiteral("Recibo")
                                                  : c.nomeRepresentativo;
        m_aPagar = d.totalLiquido;
        m_maoObra = d.maoObra;
        // The net total already has the discount taken off, so it is added back before the labour
        // is removed. With 450 to pay, 50 of discount and 200 of labour, parts are 450 + 50 - 200
        // = 300, and the footer adds up: 300 + 200 - 50 = 450. The discount must therefore be in
        // the settings before the object is built.
        m_pecas = m_aPagar + c.desconto - m_maoObra;
        // The page count is rounded up: 20 lines at 8 per page give (20 + 7) / 8 = 3 pages. It has
        // to be known in advance because each header prints "page/pages".
        const int linhas = static_cast<int>(d.linhas.size());
        // An order without lines still prints its one form.
        m_paginas = std::max(1, (linhas + m_itensPorPagina - 1) / m_itensPorPagina);
    }

    // Each round prints a whole form, and `proxima` carries the first item line still to be
    // printed from one page to the next. The first page comes from abrir, so novaPagina is called
    // only from the second on.
    RelatorioTexto compor()
    {
        r.abrir();
        int proxima = 0;
        for (int pagina = 1;; ++pagina) {
            if (pagina > 1)
                r.novaPagina();
            cabecalho(pagina);
            blocoCliente();
            escreve(QStringLiteral("T/V|  Qtde  |   Codigo    |                                       Descricao       "
                                   "                               | Vr. Unit.| Vr. Total |"),
                fonte(TamanhoFonte::Comp17, true));
            // Sets m_continua for this page, which the totals below and the end of the loop both
            // read.
            proxima = areaItens(proxima);
            if (m_meia)
                totaisMeiaPagina();
            else
                totaisPaginaInteira();
            if (!m_continua)
                break;
        }
        r.fechar();
        // `r` is a member, so a plain return would copy it; the move leaves it unusable for a
        // second composition.
        return std::move(r);
    }

private:
    // Advances the row even for an empty text, which is how the blank rows of the form are made.
    void escreve(const QString& texto, const FonteTexto& f, int coluna = 1)
    {
        r.imprimir(m_linha, coluna, texto, f);
        ++m_linha;
    }
    // A piece on the line just written (the amounts beside a term).
    void aoLado(const QString& texto, const FonteTexto& f, int coluna) { r.imprimir(m_linha - 1, coluna, texto, f); }

    FonteTexto tamanhoBloco(bool sublinhado = false) const
    {
        return fonte(m_meia ? TamanhoFonte::Comp17 : TamanhoFonte::Normal, sublinhado);
    }

    // The type must match "ORC" or "REC" exactly, in capitals; the constructor has already trimmed
    // it. Any other type prints the configured name.
    QString palavraTitulo() const
    {
        if (m_tipo == QLatin1String("ORC"))
            return QStringLiteral("Orcamento");
        if (m_tipo == QLatin1String("REC"))
            return QStringLiteral("Recibo");
        return c.nomeRepresentativo;
    }

    // The company names and the address are written only when filled in, and each one takes a row.
    // Linhas_Itens_Pagina_OS takes one item row off for each of the same four texts, so a change
    // to these conditions must be made there too.
    void cabecalho(int pagina)
    {
        // Rows count from 1 again on every page.
        m_linha = 1;
        const QString semEfeito
            = QStringLiteral("S E M   E F E I T O   F I S C A L   (N A O   V A L E   C O M O   R E C I B O)");
        escreve(m_meia ? Centraliza_Espacos(semEfeito, 136) : Centraliza_Espacos(semEfeito, 80) + QLatin1Char('_'),
            tamanhoBloco(true));
        const FonteTexto expandido = fonte(TamanhoFonte::Expandido);
        const QString titulo = palavraTitulo() + QStringLiteral(" Nr: ") + d.numero + QStringLiteral(" PAG:")
            + doisDigitos(pagina) + QLatin1Char('/') + doisDigitos(m_paginas) + QStringLiteral(" - ")
            + dataCurta(d.emissao) + QStringLiteral(" - ") + d.hora.toString(QStringLiteral("hh:mm"))
            + QStringLiteral(" Hs");
        escreve(Centraliza_Espacos(aparar(titulo), 66), expandido);
        for (const QString* empresa : { &c.nomeEmpresa1, &c.nomeEmpresa2 })
            if (!aparar(*empresa).isEmpty())
                escreve(Centraliza_Espacos(empresa->left(68), 68), expandido);
        if (!aparar(c.nomeEmpresa3).isEmpty())
            escreve(Centraliza_Espacos(c.nomeEmpresa3.left(m_largura), m_largura - 1), tamanhoBloco());
        if (!aparar(c.endereco).isEmpty())
            escreve(Centraliza_Espacos(c.endereco.left(m_largura), m_largura), tamanhoBloco());
        if (m_meia)
            escreve(
                Centraliza_Espacos(QStringLiteral("( )ORCAMENTO ( )CONSERTO ( )CONTRATO ( )GARANTIA  -  FECHAMENTO:")
                        + dataCurta(d.fechamento) + QStringLiteral(" QUITACAO:") + dataCurta(d.quitacao),
                    137),
                tamanhoBloco(true));
        else
            escreve(Centraliza_Espacos(QStringLiteral("( )ORCAMENTO ( )CONSERTO ( )CONTRATO ( )GARANTIA -FECH.:")
                            + dataCurta(d.fechamento) + QStringLiteral(" QUIT.:") + dataCurta(d.quitacao),
                        80)
                    + QLatin1Char('_'),
                tamanhoBloco(true));
    }

    // Seven rows on the half page, ten on the full one, the last underlined to close the block. A
    // label and its field fill the row: 19 + 118 = 137 characters on the half page, 21 + 59 = 80
    // on the full one.
    void blocoCliente()
    {
        const QString cliente = d.nomeFantasia + QStringLiteral(" - ") + QString::number(d.codigoCliente)
            + QStringLiteral(" - ") + d.cliente;
        const FonteTexto f = tamanhoBloco();
        if (m_meia) {
            escreve(QStringLiteral("Cliente .........: ") + largura(cliente, 118), f);
            escreve(QStringLiteral("Campo de Busca ..: ") + largura(d.pesquisa, 34)
                    + QStringLiteral("Servico solicitado por : ") + largura(d.solicitante, 59),
                f);
            escreve(QStringLiteral("Endereco ........: ") + largura(d.enderecoCompleto(), 118), f);
            escreve(QStringLiteral("Bairro ..........: ") + largura(d.bairro, 49) + QStringLiteral(" Cidade : ")
                    + largura(d.cidade, 35) + QStringLiteral(" UF : ") + largura(d.estado, 2)
                    + QStringLiteral(" CEP : ") + d.cep.left(10),
                f);
            escreve(QStringLiteral("CPF / CNPJ ......: ") + largura(d.cgcCpf, 42) + QStringLiteral(" Inscr. Est/RG : ")
                    + largura(d.inscEstRg, 29) + QStringLiteral(" Telefone : ") + largura(d.fone1, 18),
                f);
            // The two note titles come from the settings, so they are filled with dots to 17
            // characters (19 on the full page) to line up with the fixed labels above.
            escreve(Preenche_Direita(c.tituloObs1, QStringLiteral("."), 17) + QStringLiteral(": ")
                    + largura(d.observ1, 118),
                f);
            escreve(Preenche_Direita(c.tituloObs2, QStringLiteral("."), 17) + QStringLiteral(": ")
                    + largura(d.observ2, 118),
                tamanhoBloco(true));
            return;
        }
        escreve(QStringLiteral("Cliente ...........: ") + largura(cliente, 59), f);
        escreve(QStringLiteral("Campo de Busca ....: ") + largura(d.pesquisa, 25), f);
        escreve(QStringLiteral("Serv. solicit. por : ") + largura(d.solicitante, 52), f);
        escreve(QStringLiteral("Endereco ..........: ") + largura(d.enderecoCompleto(), 59), f);
        escreve(QStringLiteral("Bairro ............: ") + largura(d.bairro, 59), f);
        escreve(QStringLiteral("Cidade ............: ") + largura(d.cidade, 59), f);
        escreve(QStringLiteral("UF ................: ") + largura(d.estado, 2) + QStringLiteral("    CEP : ")
                + largura(d.cep, 10) + QStringLiteral("     CPF/CNPJ .:") + d.cgcCpf.left(18),
            f);
        escreve(QStringLiteral("Telefone ..........: ") + largura(d.fone1, 21) + QStringLiteral(" Inscr. Est/RG .:")
                + largura(d.inscEstRg, 20),
            f);
        escreve(Preenche_Direita(c.tituloObs1, QStringLiteral("."), 19) + QStringLiteral(": ")
                + largura(aparar(d.observ1), 59),
            f);
        escreve(Preenche_Direita(c.tituloObs2, QStringLiteral("."), 19) + QStringLiteral(": ")
                + largura(aparar(d.observ2), 59),
            tamanhoBloco(true));
    }

    // Code for the T/V column: the technician on a service line that has one, otherwise the
    // document's seller, with zeros to three digits (7 becomes "007"). Without either, three
    // blanks keep the column in place.
    QString tecnicoVendedor(const LinhaImpressaoOS& l) const
    {
        // The generic product is a part: it carries the seller, not a technician.
        const int tecnico = l.servico && l.codigo != QLatin1String("2") ? l.tecnico : 0;
        const int codigo = tecnico > 0 ? tecnico : d.codigoVendedor;
        return codigo > 0 ? Completa_Zeros_Esquerda(QString::number(codigo), 3) : QStringLiteral("   ");
    }

    // The item lines of one page from row `inicio`; answers the next row to print.
    int areaItens(int inicio)
    {
        const FonteTexto f = fonte(TamanhoFonte::Comp17, true);
        int impressas = 0;
        int i = inicio;
        // Must be cleared on each page, or the last page would still be taken for one that
        // continues.
        m_continua = false;
        for (; i < d.linhas.size(); ++i) {
            // The test comes before printing and inside the loop, so a page counts as continued
            // only if another line really waits. With 16 lines at 8 per page, the second page
            // fills up, the loop ends by itself and no empty third page follows.
            if (impressas == m_itensPorPagina) {
                m_continua = true;
                break;
            }
            ++impressas;
            const LinhaImpressaoOS& l = d.linhas.at(i);
            // The columns take 3 + 8 + 13 + 86 + 10 + 12 = 132 characters and the five bars make
            // 137, the full row in compressed type.
            escreve(tecnicoVendedor(l) + QLatin1Char('|') + Formata_Qtde_Texto(l.qtde, c.formatoQtde) + QLatin1Char('|')
                    + Formata_Codigo_Texto(l.codigo) + QLatin1Char('|') + largura(l.nome, 86) + QLatin1Char('|')
                    + Formata_Valor_Coluna(l.unitario, 10) + QLatin1Char('|') + Formata_Valor_Coluna(l.total, 12),
                f);
        }
        // Unused item rows are filled, so the totals start on the same row whether the page is
        // full or not.
        preenchimento(m_itensPorPagina - impressas);
        return i;
    }

    // Writes exactly `restantes` rows: pairs of a blank row and a dashed rule, then a single
    // underscore rule if one is left over. Five rows give two pairs and the closing rule; zero
    // writes nothing. The separator settings apply to the half page only.
    void preenchimento(int restantes)
    {
        if (!m_meia) {
            const FonteTexto f = fonte(TamanhoFonte::Normal);
            for (; restantes >= 2; restantes -= 2) {
                escreve(QString(), f);
                escreve(QString(80, QLatin1Char('-')), f);
            }
            if (restantes == 1)
                escreve(QString(80, QLatin1Char('_')), f);
            return;
        }
        const FonteTexto f = fonte(TamanhoFonte::Comp17);
        const bool col = c.separadorColunas;
        const bool lin = c.separadorLinhas;
        const QString brancos(137, QLatin1Char(' '));
        // Covers the four settings: with column bars, the cells hold the rule or blanks; without
        // bars, the row is an unbroken rule or all blanks.
        const auto regua = [&](QChar traco) {
            if (col)
                return linhaColunas(lin ? traco : QLatin1Char(' '));
            return lin ? QString(137, traco) : brancos;
        };
        for (; restantes >= 2; restantes -= 2) {
            escreve(col ? linhaColunas(QLatin1Char(' ')) : brancos, f);
            escreve(regua(QLatin1Char('-')), f);
        }
        if (restantes == 1)
            escreve(regua(QLatin1Char('_')), f);
    }

    // The continuation text is longer than the width asked for, being that many blanks plus the
    // eight letters of "Continua". When it appears, the text is made again with width 10, and 10 +
    // 8 = 18 fits the field that an amount fills with 18.
    QString valorMeia(const Decimal& valor) const
    {
        const QString texto = Formata_Valor_Rodape(m_continua, 18, valor);
        return texto.toUpper().contains(QLatin1String("CONT")) ? Formata_Valor_Rodape(m_continua, 10, valor) : texto;
    }

    // Ten characters and a colon, the same 11 as the fixed labels such as "Pecas ....:", so the
    // amounts start in one column.
    QString rotuloMaoObra() const
    {
        return Completa_Direita(QStringLiteral(" "), c.tituloMaoObra.left(10), 10) + QLatin1Char(':');
    }

    // Each row is split at column 108: 107 characters of term and a bar on the left, then 29 on
    // the right, made of an 11-character label from column 109 and an 18-character amount from
    // column 120, ending at 137. A change to one width moves all the others.
    void totaisMeiaPagina()
    {
        const FonteTexto f = fonte(TamanhoFonte::Comp17);
        const FonteTexto valor = fonte(TamanhoFonte::Comp17, true);
        const auto termo = [this](int n) {
            // Each half-page term line shows its own term, cut where the line ends.
            return largura(aparar(c.termos.at(n - 1)).left(107), 107) + QLatin1Char('|');
        };
        const QString vinteNove(29, QLatin1Char(' '));
        escreve(termo(1) + vinteNove, f);
        escreve(termo(2) + QStringLiteral("Pecas ....:"), f);
        aoLado(valorMeia(m_pecas), valor, 120);
        escreve(termo(3) + vinteNove, f);
        escreve(termo(4) + rotuloMaoObra(), f);
        aoLado(valorMeia(m_maoObra), valor, 120);
        escreve(termo(5) + vinteNove, f);
        escreve(termo(6) + QStringLiteral("Desconto .:"), f);
        aoLado(valorMeia(c.desconto), valor, 120);
        escreve(QStringLiteral("-----------------------------*** <  F o r m a s  d e  P a g a m e n t o  > ***----"
                               "-------------------------|")
                + vinteNove,
            f);
        const QString onze(11, QLatin1Char(' '));
        // Three instalments of 28, two gaps of 11 and the closing " |" make 84 + 22 + 2 = 108, so
        // the amount to pay can start at column 109 of this same row.
        escreve(textoParcelaLarga(d.plano(1)) + onze + textoParcelaLarga(d.plano(2)) + onze
                + textoParcelaLarga(d.plano(3)) + QStringLiteral(" |"),
            valor);
        aoLado(QStringLiteral("A Pagar ..:") + valorMeia(m_aPagar), valor, 109);
        escreve(QString(), f);
        escreve(largura(QStringLiteral("SERVICO EXECUTADO POR :                                   ACEITE CLIENTE : "
                                       "Data      /      /        Ass:"),
                    137),
            valor);
        escreve(QStringLiteral("Sistema desenvolvido por .: ") + c.rodapeSistema.left(98), fonte(TamanhoFonte::Comp20));
    }

    // Here the six terms are joined into one text and wrapped again at 58 characters, so a term
    // may run on from one row to the next, unlike on the half page. Eight rows are reserved for
    // them.
    void totaisPaginaInteira()
    {
        const FonteTexto f = fonte(TamanhoFonte::Normal);
        const FonteTexto sublinhado = fonte(TamanhoFonte::Normal, true);
        QString unidos;
        for (const QString& t : c.termos)
            unidos += aparar(t) + QLatin1Char(' ');
        const QStringList termos = Quebra_Linhas_Termo(unidos, 58);
        // `k` counts from 1; a row past the end of the wrapped text is blank but keeps its bar.
        const auto termo = [&termos](int k) {
            return largura(k <= termos.size() ? aparar(termos.at(k - 1)) : QString(), 58) + QLatin1Char('|');
        };
        const auto valor = [this](const Decimal& v) { return Formata_Valor_Rodape(m_continua, 10, v); };
        escreve(termo(1), f);
        escreve(termo(2) + QStringLiteral("Pecas ....:"), f);
        // Columns count on the 137-column grid although the text is in normal type, 80 to a row.
        // Term, bar and label take 70 characters, and 70 * 137 / 80 is about 119.9, so the amount
        // starts at column 120.
        aoLado(valor(m_pecas), sublinhado, 120);
        escreve(termo(3), f);
        escreve(termo(4) + rotuloMaoObra(), f);
        aoLado(valor(m_maoObra), sublinhado, 120);
        escreve(termo(5), f);
        escreve(termo(6) + QStringLiteral("Desconto .:"), f);
        aoLado(valor(c.desconto), sublinhado, 120);
        escreve(termo(7), f);
        escreve(termo(8), sublinhado);
        // By the same conversion, the 59 characters of term and bar end near column 101, and the
        // label and amount to pay follow at 102.
        aoLado(QStringLiteral("A Pagar ..:") + valor(m_aPagar), sublinhado, 102);
        escreve(QString(16, QLatin1Char(' ')) + QStringLiteral("*** <  F o r m a s  d e  P a g a m e n t o  > ***")
                + QString(15, QLatin1Char(' ')),
            f);
        // Instalments go two to a row: 1 and 2, then 3 and 4.
        for (int ordem : { 1, 3 }) {
            escreve(textoParcelaCurta(d.plano(ordem)), sublinhado);
            aoLado(textoParcelaCurta(d.plano(ordem + 1)), sublinhado, 76);
        }
        escreve(QString(80, QLatin1Char('-')), f);
        escreve(QString(), f);
        escreve(QStringLiteral("Servico Executado Por :_________________________________________________________"), f);
        escreve(QString(), f);
        escreve(QStringLiteral("Aceite Cliente .......: Data ____/____/______ Ass:______________________________"), f);
        escreve(QString(80, QLatin1Char(' ')), sublinhado);
        escreve(QStringLiteral("Sistema desenvolvido por .: ") + c.rodapeSistema.left(98), fonte(TamanhoFonte::Comp20));
    }

    // Both are references to the caller's objects, which must outlive the composition.
    const DadosImpressaoOS& d;
    const ConfigOSTexto& c;
    const bool m_meia;
    const QString m_tipo;
    const int m_largura;
    // Item rows of a page, at least 1. The page count in the constructor and the break in
    // areaItens both use it, which keeps the printed number of pages true.
    const int m_itensPorPagina;
    RelatorioTexto r;
    // The next row to be written, from 1. aoLado writes on the row before it, so it needs an
    // escreve first.
    int m_linha = 1;
    int m_paginas = 1;
    // True while item lines remain for another page; set by areaItens.
    bool m_continua = false;
    Decimal m_aPagar, m_maoObra, m_pecas;
};

} // namespace

// Reads everything the composition needs except the discount, which belongs to the document and is
// filled in by Imprime_OS_Texto.
ConfigOSTexto Le_Config_OS_Texto()
{
    ConfigOSTexto c;
    c.espacamento = aparar(configImpressaoTextoOS("OS-EspacamentoOS"));
    const char* termos[] = { "OS-TERMO1OSTXT", "OS-TERMO2OSTXT", "OS-TERMO3OSTXT", "OS-TERMO4OSTXT", "OS-TERMO5OSTXT",
        "OS-TERMO6OSTXT" };
    for (int i = 0; i < 6; ++i)
        c.termos.at(i) = configImpressaoTextoOS(termos[i]);
    c.nomeRepresentativo = configImpressaoTextoOS("OS-NomeRepresentativo");
    c.nomeEmpresa1 = configImpressaoTextoOS("OS-NOMEEMPRESAOSTXT");
    c.nomeEmpresa2 = configImpressaoTextoOS("OS-NOMEEMPRESA2OSTXT");
    c.nomeEmpresa3 = configImpressaoTextoOS("OS-NOMEEMPRESA3OSTXT");
    c.endereco = configImpressaoTextoOS("OS-ENDERECOOSTXT");
    c.tituloMaoObra = configImpressaoTextoOS("OS-Titulo_MaoObra");
    c.tituloObs1 = configImpressaoTextoOS("OS-Titulo_Obs1");
    c.tituloObs2 = configImpressaoTextoOS("OS-Titulo_Obs2");
    // Only a capital "S" turns a separator on, so a missing key leaves it off.
    c.separadorColunas = aparar(configImpressaoTextoOS("OS-ImprimirSepadorColunas")) == QLatin1String("S");
    c.separadorLinhas = aparar(configImpressaoTextoOS("OS-ImprimirSepadorLinhas")) == QLatin1String("S");
    c.formatoQtde = Formato_Qtde_Documento(QStringLiteral("OS"), QStringLiteral("TEXTO"), c.formatoQtde);
    c.rodapeSistema = identificacaoRelatorios().sRodapeDesenvolvedor;
    return c;
}

// Starts from the rows that fit the page size and spacing and takes one off for each filled text
// among terms 5 and 6, the three company names and the address. A half page at six lines per inch
// with one company name and an address has 8 - 2 = 6 item rows.
int Linhas_Itens_Pagina_OS(const ConfigOSTexto& configImpressaoTextoOS, bool meiaPagina)
{
    const bool seis = aparar(configImpressaoTextoOS.espacamento) == QLatin1String("0");
    int linhas = meiaPagina ? (seis ? 8 : 19) : (seis ? 30 : 51);
    for (const QString* t : { &configImpressaoTextoOS.termos.at(4), &configImpressaoTextoOS.termos.at(5), &configImpressaoTextoOS.nomeEmpresa1, &configImpressaoTextoOS.nomeEmpresa2,
             &configImpressaoTextoOS.nomeEmpresa3, &configImpressaoTextoOS.endereco })
        if (!aparar(*t).isEmpty())
            --linhas;
    // With zero rows the page count would divide by zero, and areaItens could never advance to the
    // last line.
    return std::max(1, linhas);
}

// Zero is tested first, so a zero amount shows as a line of underscores on every page. Other
// amounts appear only on the last page; earlier ones show "Continua" after `largura` blanks, a
// text eight characters longer than the width.
QString Formata_Valor_Rodape(bool continua, int largura, const Decimal& valor)
{
    if (valor.isZero())
        return QString(largura, QLatin1Char('_'));
    if (continua)
        return QString(largura, QLatin1Char(' ')) + QStringLiteral("Continua");
    return Alinha_Direita(formatarComMascara(valor, kMascaraValor), largura);
}

// Cuts at the last blank within the width, so words stay whole. At width 10, "abc defghij klm"
// gives "abc", "defghij" and "klm". A text shorter than the width comes back as it is, untrimmed.
QStringList Quebra_Linhas_Termo(const QString& texto, int largura)
{
    QStringList linhas;
    if (texto.size() < largura)
        return { texto };
    QString resto = texto;
    while (!aparar(resto).isEmpty()) {
        QString pedaco = resto.left(largura);
        if (resto.size() > largura && !pedaco.endsWith(QLatin1Char(' '))) {
            // A word longer than the width has no blank to cut at and is split at the width.
            // Position 0 does not count as a cut either, since it would leave a row with nothing
            // but the blank.
            const int branco = static_cast<int>(pedaco.lastIndexOf(QLatin1Char(' ')));
            if (branco > 0)
                pedaco = pedaco.left(branco + 1);
        }
        resto = resto.mid(pedaco.size());
        linhas.append(aparar(pedaco));
    }
    return linhas;
}

// Codes of 13 characters or more keep their last 13; shorter ones are centred. Either way the
// column's bars stay aligned.
QString Formata_Codigo_Texto(const QString& codigo)
{
    return codigo.size() > 12 ? codigo.right(13) : Centraliza_Espacos(codigo, 13);
}

QString Formata_Qtde_Texto(const Decimal& qtde, const QString& formato)
{
    const QString texto = formato.isEmpty() ? QStringLiteral("0,00") : formatarComMascara(qtde, formato);
    return direitaUltimos(texto, 8);
}

// A text longer than the column loses its first characters: 13 characters in a width of 10 keep
// the last 10.
QString Formata_Valor_Coluna(const Decimal& valor, int largura)
{
    return direitaUltimos(formatarComMascara(valor, kMascaraValor), largura);
}

// Only builds the report; printer and outlet are the caller's business. The discount must already
// be in the settings.
RelatorioTexto Compoe_OS_Texto(
    const DadosImpressaoOS& dados, const ConfigOSTexto& configImpressaoTextoOS, bool meiaPagina, const QString& tipo)
{
    return ComposicaoOS(dados, configImpressaoTextoOS, meiaPagina, tipo).compor();
}

// Answers true only if the chosen outlet succeeded. `acao` picks it: VISUALIZAR opens the preview,
// IMPRIMIR goes through the print output, and any other value sends the job straight to the queue.
bool Imprime_OS_Texto(const TIDDocVenda& documento, const QString& pagina, const QString& tipo, const QString& acao)
{
    const QString modo = pagina.toUpper();
    if (modo != QLatin1String("PAGINA_INTEIRA") && modo != QLatin1String("PAGINA_MEIA")) {
        ExibeMsg(QStringLiteral("Erro ao informar o tamanho da página a ser impresso !"),
            QStringLiteral("ERRO TAMANHO DA PÁGINA"), MsgErro);
        ExibeMsg(QStringLiteral("Deve ser informado \"PAGINA_INTEIRA\" ou \"PAGINA_MEIA\" !"),
            QStringLiteral("ERRO TAMANHO DA PÁGINA"), MsgErro);
        return false;
    }
    ImpressaoCorrente& corrente = impressaoCorrente();
    // Cleared so that a "CANCELADO" from an earlier print is not read as the result of this one.
    corrente.sStatusImpressao.clear();
    const QString chave = aparar(documento.CHAVE_TABELA);
    if (chave.isEmpty()) {
        ExibeMsg(QStringLiteral("Digite o Nr. OS. |Sem esse dado é impossível abrir a OS."),
            QStringLiteral("ERRO NR. DOCUMENTO"), MsgErro);
        return false;
    }
    const std::optional<DadosImpressaoOS> dados = Carrega_Impressao_OS(chave.toInt());
    if (!dados)
        return false;
    ConfigOSTexto configImpressaoTextoOS = Le_Config_OS_Texto();
    // The percentage discount is turned into an amount and added to the fixed one. This has to
    // precede the composition, which needs the sum to work out the parts total.
    configImpressaoTextoOS.desconto = Calcula_Percentual_Venda(chave, dados->descontoPercentual) + dados->descontoValor;
    RelatorioTexto relatorio = Compoe_OS_Texto(*dados, configImpressaoTextoOS, modo == QLatin1String("PAGINA_MEIA"), tipo);
    relatorio.impressora = Retorna_Impressora_Matricial();
    if (acao.toUpper() == QLatin1String("VISUALIZAR"))
        return saidaRelatorioTexto().visualizar(relatorio);
    if (acao == QLatin1String("IMPRIMIR")) {
        if (saidaRelatorioTexto().imprimir(relatorio))
            return true;
        // Tells whoever reads the current print's status that the job did not go out, beyond the
        // false answer.
        corrente.sStatusImpressao = QStringLiteral("CANCELADO");
        return false;
    }
    // Without a preferred dot-matrix printer the job goes to the workstation's current printer.
    const QString fila = relatorio.impressora.isEmpty() ? Impressora_Atual() : relatorio.impressora;
    // The queue receives the report already turned into ESC/P printer codes, unlike the two
    // outlets above, which take the report itself.
    const ResultadoSaida saida = Envia_Fila_Impressao(Gera_EscP(relatorio), fila, relatorio.titulo);
    if (!saida.ok)
        ExibeMsg(saida.erro, QStringLiteral("ERRO IMPRESSAO"), MsgErro);
    return saida.ok;
}

} // namespace pellurix
