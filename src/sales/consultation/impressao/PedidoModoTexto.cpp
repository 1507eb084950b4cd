/*
 * Composes an order, quote, receipt or coupon copy as a fixed-grid text report and sends it to
 * preview, printer or a file. Imprime_ModoTexto loads the document, settings and payment plan,
 * then hands them to a Composicao, which lays out each page from top to bottom with a running line
 * counter. The same capacity figure counts the pages beforehand and breaks them later, so both
 * must use one rule. The finished report is then written to a file, previewed or printed,
 * according to the action in the shared print state.
 */
#include "sales/consultation/impressao/PedidoModoTexto.h"

#include "platform/Caminhos.h"
#include "sales/consultation/impressao/PedidoImpressao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTitulo = QStringLiteral("S E M   E F E I T O   F I S C A L   (N A O   V A L E   C O M O   R E C I B O)");

QString largura(const QString& texto, int n)
{
    return Alinha_Esquerda(texto, n);
}

QString direita(const QString& texto, int n)
{
    return Alinha_Direita(texto, n);
}

// Only cuts: a shorter text stays short, so a fixed column also needs largura, as in
// parcelaInteira.
QString primeiros(const QString& texto, int n)
{
    return texto.left(n);
}

QString semBrancosFinais(const QString& texto)
{
    return Remove_Espacos_Direita(texto);
}

QString doisDigitosPedidoModoTexto(int n)
{
    return Completa_Zeros_Esquerda(QString::number(n), 2);
}

// The size sets the base font first, and the three styles are then laid over it.
FonteTexto fonte(TamanhoFonte tamanho, bool negrito = false, bool italico = false, bool sublinhado = false)
{
    FonteTexto f = FonteTexto::doTamanho(tamanho);
    f.negrito = negrito;
    f.italico = italico;
    f.sublinhado = sublinhado;
    return f;
}

const FonteTexto kNormal = fonte(TamanhoFonte::Normal);
const FonteTexto kNegrito = fonte(TamanhoFonte::Normal, true);
const FonteTexto kSublinhado = fonte(TamanhoFonte::Normal, false, false, true);

// One print of the document: the page being composed and its current line.
class Composicao {
public:
    // The document, the data and the plan are kept by reference and must outlive this object; only
    // the type is copied.
    Composicao(const PedidoImpressao& pedido, const DadosModoTexto& dados, const QList<ParcelaImpressao>& plano,
        bool meia, const QString& tipo)
        : p(pedido)
        , d(dados)
        , m_plano(plano)
        , m_meia(meia)
        , m_tipo(tipo)
    {
        // Both sizes share 137 columns. The half page has 44 lines at 8 per inch, which is 5.5
        // inches, and the full page 66 lines at 6 per inch, which is 11 inches.
        ConfiguracaoTexto c;
        c.colunas = 137;
        c.linhasPorPagina = meia ? 44 : 66;
        c.linhasPorPolegada = meia ? 8 : 6;
        c.fontePadrao = TamanhoPadrao::S17cpp;
        r = RelatorioTexto(c);
        // Each blank company text leaves its header line out, on every page: one more item fits.
        m_capacidade = meia ? 21 : 31;
        // Must use the same blank test as cabecalho, since each line left out there is given to
        // the items here. With two blank company texts, a half page holds 21 + 2 = 23 item lines.
        for (const QString* texto : { &d.nomeEmpresa, &d.nomeEmpresa2, &d.nomeEmpresa3, &d.endereco })
            if (aparar(*texto).isEmpty())
                ++m_capacidade;
    }

    RelatorioTexto compor()
    {
        if (m_tipo == QLatin1String("PED"))
            r.titulo = QStringLiteral("Pedido");
        else if (m_tipo == QLatin1String("ORC"))
            r.titulo = QStringLiteral("Orçamento");
        else if (m_tipo == QLatin1String("REC"))
            r.titulo = QStringLiteral("Recibo");
        // The title is set before the report is opened. A type not listed above, such as ECF,
        // leaves the report's own title unchanged.
        r.abrir();
        // Counted before the first header is written, because each header prints the current page
        // over the total, such as "01/03".
        m_paginas = contaPaginas();
        int pagina = 1;
        // Each page repeats the header, client block, totals, plan and footer around its share of
        // the items. The order of calls matters: itens sets m_continua, which totais and the
        // loop's exit then read. A document without items still gives one page.
        for (;;) {
            cabecalho(pagina);
            if (m_meia)
                clienteMeia();
            else
                clienteInteira();
            itens();
            totais();
            planoPagamento();
            rodape();
            if (!m_continua)
                break;
            r.novaPagina();
            ++pagina;
        }
        r.fechar();
        // The report is moved out, so compor can be called only once on an object.
        return std::move(r);
    }

private:
    // An empty text prints nothing but still uses up its line, which keeps everything below in its
    // place.
    void linha(const QString& texto, const FonteTexto& f = kNormal, int coluna = 1)
    {
        if (!texto.isEmpty())
            r.imprimir(m_linha, coluna, texto, f);
        ++m_linha;
    }

    void cabecalho(int pagina)
    {
        // Each page starts counting at the top again; all later blocks continue from this counter.
        m_linha = 1;
        linha(Centraliza_Espacos(kTitulo, 80), kSublinhado);
        const QString paginas = doisDigitosPedidoModoTexto(pagina) + QLatin1Char('/') + doisDigitosPedidoModoTexto(m_paginas);
        const QString data
            = QStringLiteral("  -  ") + d.dataEmissao + QStringLiteral("  -  ") + d.horaEmissao + QStringLiteral(" Hs");
        const FonteTexto expandido = fonte(TamanhoFonte::Expandido);
        if (m_meia)
            linha(Centraliza_Espacos(aparar(d.nomeDocumento + QStringLiteral(" Nr: ") + p.numero
                                         + QStringLiteral(" PG: ") + paginas + data),
                      66),
                expandido, 4);
        else
            linha(d.nomeDocumento + QStringLiteral(" Nr: ") + p.numero + QStringLiteral(" PG:") + paginas + data,
                expandido, 6);
        // A blank company text leaves its line out (the page holds one more item).
        const auto textoEmpresa = [this](const QString& texto, const QString& impresso, const FonteTexto& f) {
            // The test looks at the raw text, as the constructor does. If the two tests differed,
            // the item area would no longer end where the totals are expected.
            if (!aparar(texto).isEmpty())
                linha(impresso, f);
        };
        textoEmpresa(d.nomeEmpresa, Centraliza_Espacos(primeiros(d.nomeEmpresa, 68), 68), expandido);
        textoEmpresa(d.nomeEmpresa2, Centraliza_Espacos(primeiros(d.nomeEmpresa2, 68), 68), expandido);
        textoEmpresa(d.nomeEmpresa3, Centraliza_Espacos(primeiros(d.nomeEmpresa3, 80), 79), kNormal);
        textoEmpresa(d.endereco, Centraliza_Espacos(primeiros(d.endereco, 80), 80), kNormal);
        linha(Centraliza_Espacos(QStringLiteral("Vendedor:")
                      + Completa_Zeros_Esquerda(QString::number(p.codigoVendedor), 3) + QLatin1Char('-')
                      + primeiros(p.nomeVendedor, 25) + QLatin1Char(' '),
                  80),
            kSublinhado);
        linha(Centraliza_Espacos(QStringLiteral("Filial Estoque: ") + QString::number(p.filialEstoque)
                + QStringLiteral(" - ") + d.nomeFilialEstoque,
            80));
    }

    QString fantasia() const
    {
        const QString f = p.nomeFantasia;
        if (f.isEmpty() || f == QLatin1String("CONSUMIDOR") || f == p.cliente)
            return {};
        return QStringLiteral(" (") + f + QLatin1Char(')');
    }

    QString codigoCliente() const { return Completa_Zeros_Esquerda(QString::number(p.codigoCliente), 6); }

    void clienteMeia()
    {
        // Each line of this block is planned for 80 characters: here a label of 9 and a field of
        // 71.
        linha(
            QStringLiteral("Cliente :") + largura(codigoCliente() + QStringLiteral(" - ") + p.cliente + fantasia(), 71),
            kNegrito);
        linha(QStringLiteral("Endereco:") + primeiros(semBrancosFinais(p.endereco), 71));
        linha(QStringLiteral("Bairro  :") + largura(p.bairro, 24) + QStringLiteral(" Cid :") + largura(p.cidade, 17)
            + QLatin1Char('-') + largura(p.estado, 2) + QStringLiteral(" Fone1:") + largura(p.fone1, 14));
        linha(QStringLiteral("CPF/CNPJ:") + largura(p.cgcCpf, 18) + QStringLiteral("     ") + QStringLiteral("IE/RG :")
            + largura(p.inscEstRg, 20) + QStringLiteral(" Fone2:") + largura(p.fone2, 14));
        // A long remark takes the whole 71-character field and the CEP is left out. Otherwise the
        // field is shared: 52 for the remark, 5 for the label and 14 for the CEP, again 71.
        const QString obs = p.observ1 + QLatin1Char(' ') + p.observ2;
        if (obs.size() > 53)
            linha(QStringLiteral("Observ. :") + primeiros(obs, 71), kSublinhado);
        else
            linha(QStringLiteral("Observ. :") + largura(obs, 52) + QStringLiteral(" CEP:") + largura(p.cep, 14),
                kSublinhado);
        linha(QStringLiteral("It|Codigo |  Qtde  |                  Descricao               |Vr.Unit| Vr.Total"),
            fonte(TamanhoFonte::Normal, true, false, true));
    }

    void clienteInteira()
    {
        // Cuts the finished line at 80 characters, so a long client or address text cannot run
        // past the right edge of this block.
        const auto corta = [](const QString& t) { return primeiros(t, 80); };
        linha(
            corta(QStringLiteral("Cliente ....: ") + codigoCliente() + QStringLiteral(" - ") + p.cliente + fantasia()),
            kNegrito);
        linha(corta(QStringLiteral("Endereco ...: ") + semBrancosFinais(p.endereco)));
        linha(corta(QStringLiteral("Bairro .....: ") + primeiros(p.bairro, 57)));
        linha(corta(QStringLiteral("Cidade .....: ") + primeiros(p.cidade, 57)));
        linha(corta(QStringLiteral("UF .........: ") + largura(p.estado, 2) + QStringLiteral("             CEP :")
            + largura(p.cep, 10) + QStringLiteral("       CPF/CNPJ .:") + largura(p.cgcCpf, 18)));
        linha(
            corta(QStringLiteral("Fone 1 .....: ") + largura(p.fone1, 12) + QLatin1Char(' ') + QStringLiteral("Fone 2:")
                + largura(p.fone2, 11) + QStringLiteral(" Inscr. Est/RG .:") + primeiros(p.inscEstRg, 18)));
        linha(corta(QStringLiteral("Observ. 1 ..: ") + primeiros(p.observ1, 55)));
        linha(corta(QStringLiteral("Observ. 2 ..: ") + primeiros(p.observ2, 55)));
        // The parts add up to the page width: 4 + 10 + 11 + 81 + 13 + 13 characters and five plus
        // signs make 137. The column heads and the item rows in itens follow the same stops, so a
        // change of width must be made in all three.
        const QString regua = Repete_Texto(QStringLiteral("="), 4) + QLatin1Char('+')
            + Repete_Texto(QStringLiteral("="), 10) + QLatin1Char('+') + Repete_Texto(QStringLiteral("="), 11)
            + QLatin1Char('+') + Repete_Texto(QStringLiteral("="), 81) + QLatin1Char('+')
            + Repete_Texto(QStringLiteral("="), 13) + QLatin1Char('+') + Repete_Texto(QStringLiteral("="), 13);
        const FonteTexto comp17 = fonte(TamanhoFonte::Comp17);
        linha(regua, comp17);
        linha(QStringLiteral(
                  "Item|  Codigo  |   Qtde    |                                     Descricao                   "
                  "                |   Vr. Unit. |   Vr. Total"),
            comp17);
        linha(regua, comp17);
    }

    // Serves the half page, which follows the configured currency mask; the full page formats its
    // amounts with a fixed two-place mask.
    QString moeda(const Decimal& valor, int n) const { return direita(formatarComMascara(valor, d.mascaraMoeda), n); }

    // The half-page description: name and unit; from 43 characters on it takes a second line.
    static QString descricaoMeia(const ItemPedidoImpressao& item)
    {
        // At most 56 + 1 + 3 = 60 characters, so a second line never has to hold more than 18. The
        // unit field counts even when blank: a name of 39 characters gives 43 and already takes
        // two lines.
        return primeiros(item.nomeProduto, 56) + QLatin1Char(' ') + largura(item.medida, 3);
    }

    // The full page cuts the name at 79 characters, so an item there takes one line in all cases.
    int lugares(const ItemPedidoImpressao& item) const { return m_meia && descricaoMeia(item).size() >= 43 ? 2 : 1; }

    // An item goes on the page while its lines fit; the first item of a page always does.
    bool cabe(int usados, int lugaresItem) const { return usados == 0 || usados + lugaresItem <= m_capacidade; }

    // The pages the items take, counted by the same rule that breaks them.
    int contaPaginas() const
    {
        // Starts at one so that a document without items still counts a page. With a capacity of
        // 21, twenty one-line items followed by a two-line item make 22, so that last item opens
        // page two.
        int paginas = 1;
        int usados = 0;
        for (const ItemPedidoImpressao& item : p.itens) {
            const int n = lugares(item);
            if (!cabe(usados, n)) {
                ++paginas;
                usados = 0;
            }
            usados += n;
        }
        return paginas;
    }

    void itens()
    {
        m_inicioItens = m_linha;
        int usados = 0;
        m_continua = false;
        // m_proximo is a member, so each page goes on from the item where the previous one
        // stopped.
        while (m_proximo < p.itens.size()) {
            const ItemPedidoImpressao& item = p.itens.at(m_proximo);
            const QString qtde = formatarComMascara(item.qtde, d.formatoQtde);
            // Leaves before anything is printed or counted, so the item comes first on the next
            // page and a two-line item is not split.
            if (!cabe(usados, lugares(item)))
                break;
            if (m_meia) {
                const QString descricao = descricaoMeia(item);
                const bool duasLinhas = lugares(item) == 2;
                usados += 1;
                // The fields 2, 7, 8, 42, 7 and 9 plus five bars make the 80 characters of the
                // column heads.
                const QString texto = Completa_Zeros_Esquerda(QString::number(item.ordem), 2) + QLatin1Char('|')
                    + Formata_Codigo_Produto_7(item.codigoProduto) + QLatin1Char('|') + direita(qtde, 8)
                    + QLatin1Char('|') + largura(descricao, 42) + QLatin1Char('|') + moeda(item.valorUnitario, 7)
                    + QLatin1Char('|') + moeda(item.valorTotal, 9);
                // The underline is the rule between items. It is left out on the first line of a
                // two-line item, which would be cut in two, and on the last line the page can
                // hold, where the totals' own rule follows.
                linha(texto, duasLinhas || usados == m_capacidade ? kNormal : kSublinhado);
                if (duasLinhas) {
                    usados += 1;
                    // Continues the description from its 43rd character, with the other columns
                    // blank. This line carries the underline that the first one left out.
                    linha(QStringLiteral("  |       |        |") + largura(descricao.mid(42), 42) + QLatin1Char('|')
                            + QString(7, QLatin1Char(' ')) + QLatin1Char('|') + QString(9, QLatin1Char(' ')),
                        usados == m_capacidade ? kNormal : kSublinhado);
                }
            } else {
                ++usados;
                // The widths 3, 8, 9, 79, 11 and 12 with five separators of three characters make
                // 137, in step with the ruler of clienteInteira.
                const QString texto = Completa_Zeros_Esquerda(QString::number(item.ordem), 3) + QStringLiteral(" | ")
                    + QLatin1Char('0') + Formata_Codigo_Produto_7(item.codigoProduto) + QStringLiteral(" | ")
                    + direita(qtde, 9) + QStringLiteral(" | ") + largura(primeiros(item.nomeProduto, 79), 79)
                    + QStringLiteral(" | ")
                    + direita(formatarComMascara(item.valorUnitario, QStringLiteral(",0.00")), 11)
                    + QStringLiteral(" | ") + direita(formatarComMascara(item.valorTotal, QStringLiteral(",0.00")), 12);
                linha(texto, fonte(TamanhoFonte::Comp17, false, false, usados != m_capacidade));
            }
            // Never reset between pages, so on the last page it is the sum of the whole document
            // and not of that page.
            m_subtotal += item.valorTotal;
            ++m_proximo;
        }
        // Must be settled before totais runs, which shows amounts only when no items are left.
        m_continua = m_proximo < p.itens.size();
        // The totals stand where the item after the last possible one would be.
        if (m_meia || !d.paginaDinamica)
            m_linha = m_inicioItens + m_capacidade;
    }

    void totais()
    {
        const QString entrega
            = p.dataEntrega.isValid() ? p.dataEntrega.toString(QStringLiteral("dd/MM/yy")) : QString();
        if (m_meia) {
            // "Continua" has eight characters, the same as the amount it replaces, so the line
            // keeps its width on every page.
            const auto valor
                = [this](const Decimal& v) { return m_continua ? QStringLiteral("Continua") : moeda(v, 8); };
            linha(QStringLiteral("===============================+========================+======================="));
            linha(QStringLiteral("Data de entrega ..:") + largura(entrega, 12) + QStringLiteral("|Sub-total (=):")
                + valor(m_subtotal) + QStringLiteral(" | Frete   (+): ") + valor(p.frete));
            // Printed without linha because the amount to pay goes on the same line in bold, over
            // the nine blanks at the end. The counter is therefore advanced by hand after both
            // prints.
            r.imprimir(m_linha, 1,
                QStringLiteral("Prazo p/ entregar :") + largura(p.prazoEntrega, 12) + QStringLiteral("|Descontos (-):")
                    + valor(p.totalDescontos) + QStringLiteral(" | A Pagar (=): ") + QString(9, QLatin1Char(' ')),
                kSublinhado);
            if (m_continua)
                r.imprimir(m_linha, 121, QStringLiteral("Continua"), kNegrito);
            else
                r.imprimir(m_linha, 122, moeda(p.totalLiquido, 8), kNegrito);
            ++m_linha;
            return;
        }
        // On every page but the last, all four amounts give way to this text, aligned in the same
        // ten characters.
        const auto valor = [this](const Decimal& v) {
            return direita(m_continua ? QStringLiteral("Cont...") : formatarComMascara(v, QStringLiteral(",0.00")), 10);
        };
        linha(Repete_Texto(QStringLiteral("-"), 63) + QStringLiteral("<<< Totais >>>")
            + Repete_Texto(QStringLiteral("-"), 3));
        // The left part of 55, the label of 15 and the amount of 10 make 80, and the lines below
        // repeat this split.
        linha(largura(QStringLiteral("Data de entrega ....: ") + entrega, 55) + QStringLiteral("|Sub-Total (=):")
            + valor(m_subtotal));
        linha(largura(QStringLiteral("Prazo para entregar :") + largura(primeiros(p.prazoEntrega, 20), 20), 55)
            + QStringLiteral("|Descontos (-):") + valor(p.totalDescontos));
        linha(largura(QStringLiteral("Validade ...........:") + largura(primeiros(p.validade, 20), 20), 55)
            + QStringLiteral("|Frete ....(+):") + valor(p.frete));
        linha(QString(55, QLatin1Char(' ')) + QStringLiteral("|A Pagar ..(=):") + valor(p.totalLiquido));
    }

    // "DIN......:   12,50 05/04/26": a slot of the half page.
    QString parcelaMeia(const ParcelaImpressao& parcela) const
    {
        // A nonzero amount has two places whatever the currency setting; only the zero text
        // follows casasMoeda, and its three forms are all seven characters wide. An unused slot
        // has a zero amount and so prints this text too.
        QString valor;
        if (!parcela.valor.isZero())
            valor = direita(formatarComMascara(parcela.valor, QStringLiteral("0.00")), 7).left(7);
        else if (d.casasMoeda == 3)
            valor = QStringLiteral("  0,000");
        else if (d.casasMoeda == 4)
            valor = QStringLiteral(" 0,0000");
        else
            valor = QStringLiteral("   0,00");
        // Dots fill the abbreviation up to nine characters. With the colon, seven for the amount,
        // a blank and eight for the date, a slot takes 26 characters.
        return Completa_Direita(QStringLiteral("."), parcela.abreviatura, 9).left(9) + QLatin1Char(':') + valor
            + QLatin1Char(' ') + parcela.vencimento;
    }

    QString parcelaInteira(const ParcelaImpressao& parcela) const
    {
        // A slot takes 10 + 2 + 9 + 8 + 8 = 37 characters, so two of them with six blanks between
        // fill the 80 columns.
        return largura(primeiros(parcela.abreviatura, 10), 10) + QStringLiteral(": ")
            + direita(formatarComMascara(parcela.valor, QStringLiteral(",0.00")), 9) + QStringLiteral("  VCTO :")
            + largura(parcela.vencimento, 8);
    }

    void planoPagamento()
    {
        if (m_meia) {
            const FonteTexto italico = fonte(TamanhoFonte::Normal, false, true, true);
            // Three rows of three show the first nine slots, read across: the second row takes
            // instalments 4, 5 and 6. The list is indexed without a size check, so it must hold at
            // least nine entries here and twelve for the full page.
            for (int l = 0; l < 3; ++l) {
                r.imprimir(m_linha, 1, parcelaMeia(m_plano.at(l * 3)), kSublinhado);
                r.imprimir(m_linha, 47, parcelaMeia(m_plano.at(l * 3 + 1)), italico);
                r.imprimir(m_linha, 93, parcelaMeia(m_plano.at(l * 3 + 2)), kSublinhado);
                ++m_linha;
            }
            return;
        }
        linha(Repete_Texto(QStringLiteral("-"), 16)
            + QStringLiteral("*** <  F o r m a s  d e  P a g a m e n t o  > ***")
            + Repete_Texto(QStringLiteral("-"), 15));
        // Six rows of two cover all twelve slots, with odd instalments on the left and even ones
        // on the right.
        for (int l = 0; l < 6; ++l)
            linha(parcelaInteira(m_plano.at(l * 2)) + QString(6, QLatin1Char(' '))
                    + parcelaInteira(m_plano.at(l * 2 + 1)),
                kSublinhado);
    }

    void rodape()
    {
        const FonteTexto comp20 = fonte(TamanhoFonte::Comp20);
        if (d.distritoFederal)
            linha(
                Centraliza_Espacos(
                    QStringLiteral("Período de Entrega: ") + p.periodoEntrega + QStringLiteral(" Lei 4.640/2011"), 160),
                comp20);
        if (!m_meia)
            linha(Repete_Texto(QStringLiteral("-"), 80));
        linha(Centraliza_Espacos(QStringLiteral("Sistema desenvolvido por .: ") + primeiros(d.rodapeSistema, 98), 160),
            comp20);
    }

    const PedidoImpressao& p;
    const DadosModoTexto& d;
    const QList<ParcelaImpressao>& m_plano;
    const bool m_meia;
    const QString m_tipo;
    RelatorioTexto r;
    // Counted in printed lines and not in items; the constructor replaces this starting value
    // according to the page size and the blank company texts.
    int m_capacidade = 21;
    int m_paginas = 1;
    int m_linha = 1;
    int m_inicioItens = 1;
    // Index of the first item not printed yet.
    qsizetype m_proximo = 0;
    bool m_continua = false;
    Decimal m_subtotal;
};

// Goes by the type the caller asked for and not by the stored one, so an order printed as a
// receipt is named "Recibo".
QString nomeDocumento(const QString& tipo)
{
    if (tipo == QLatin1String("ECF"))
        return QStringLiteral("Cupom Fiscal");
    if (tipo == QLatin1String("PED"))
        return Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeImprePedido"));
    if (tipo == QLatin1String("ORC"))
        return Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeImpreOrcamento"));
    return QStringLiteral("Recibo");
}

} // namespace

QString Arquivo_Impressao_Remota()
{
    const qint64 cliente = Converte_Texto_Inteiro(Retira_Espacos(
        Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("FTP-CodigoClienteNorvadesk"), false)));
    // The folder text must already end in a separator, since the name is appended directly. Only
    // the client code and the user make up the name, such as "12_usuario_5_rdp.rdp", so a user's
    // prints all go to the same file.
    return sessao().sPastaSistema + QString::number(cliente) + QStringLiteral("_usuario_")
        + QString::number(sessao().iCodigoUsuario) + QStringLiteral("_rdp.rdp");
}

bool Grava_Impressao_Remota(const RelatorioTexto& relatorio)
{
    const QString arquivo = Arquivo_Impressao_Remota();
    // The path is converted for the current platform only for writing; the message below shows it
    // as configured.
    const ResultadoSaida r = Grava_Arquivo_Impressao(Gera_EscP(relatorio), plataforma::caminhoLocal(arquivo));
    if (!r.ok) {
        ExibeMsg(QStringLiteral("Não foi possível gerar via RDprint, o arquivo ") + arquivo
                + QStringLiteral(" para posterior envio para FTP. ") + r.erro,
            QStringLiteral("GERAÇÃO DO ARQUIVO RDP para posterior UPLOAD"), MsgErro);
        return false;
    }
    // The upload of the page file to the remote printing service is switched off in this system.
    return true;
}

RelatorioTexto Compoe_Pedido_ModoTexto(const PedidoImpressao& pedido, const DadosModoTexto& dados,
    const QList<ParcelaImpressao>& plano, const QString& pagina, const QString& tipo)
{
    // Any value other than PAGINA_MEIA, in either letter case, gives the full page;
    // Imprime_ModoTexto rejects unknown values before it gets here.
    return Composicao(pedido, dados, plano, pagina.toUpper() == QLatin1String("PAGINA_MEIA"), tipo).compor();
}

void Imprime_ModoTexto(int chave, const QString& pagina, const QString& tipo)
{
    const QString tipoPagina = pagina.toUpper();
    if (tipoPagina != QLatin1String("PAGINA_INTEIRA") && tipoPagina != QLatin1String("PAGINA_MEIA")) {
        ExibeMsg(QStringLiteral("Erro ao informar o tamanho da página a ser impresso !"),
            QStringLiteral("ERRO TAMANHO DA PÁGINA"), MsgErro);
        ExibeMsg(QStringLiteral("Deve ser informado \"PAGINA_INTEIRA\" ou \"PAGINA_MEIA\" !"),
            QStringLiteral("ERRO TAMANHO DA PÁGINA"), MsgErro);
        return;
    }
    ImpressaoCorrente& corrente = impressaoCorrente();
    const std::optional<PedidoImpressao> pedido
        = Carrega_Pedido(Identifica_Documento_Chave(chave), corrente.sArquivoLayoutImpressao);
    // Carrega_Pedido may already have shown the cause; this message adds which kind of document
    // failed. An unknown key gets only this one.
    if (!pedido) {
        ExibeMsg(QStringLiteral("Erro na impressão do ") + tipo + QStringLiteral(" !"),
            QStringLiteral("ERRO IMPRESSÃO MODO TEXTO"), MsgErro);
        return;
    }
    DadosModoTexto dados;
    dados.nomeEmpresa = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeEmprPedTXT"));
    dados.nomeEmpresa2 = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeEmpr2PedTXT"));
    dados.nomeEmpresa3 = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeEmpr3PedTXT"));
    dados.endereco = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-EnderPedTXT"));
    dados.nomeDocumento = nomeDocumento(tipo);
    // Date and time come from the sale set in the shared print state when there is one. Items,
    // client and totals still come from the key passed in.
    const int chaveData = corrente.iChaveVendaImpressao != 0 ? corrente.iChaveVendaImpressao : chave;
    QSqlQuery emissao = Executa_Select(
        QStringLiteral("SELECT DATA_EMISSAO, HORA FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveData });
    if (emissao.next()) {
        dados.dataEmissao = emissao.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        dados.horaEmissao = emissao.value(1).toTime().toString(QStringLiteral("HH:mm:ss"));
    }
    dados.nomeFilialEstoque = MostraCampo_Txt(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"),
        QString::number(pedido->filialEstoque), QStringLiteral("NOME"));
    dados.distritoFederal = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF")) == QLatin1String("DF");
    dados.paginaDinamica
        = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-ImpressaoPagDinamica")) == QLatin1String("S");
    dados.formatoQtde = Formato_Qtde_Documento(QStringLiteral("PED"), QStringLiteral("TEXTO"));
    if (dados.formatoQtde.isEmpty())
        dados.formatoQtde = QStringLiteral("0");
    dados.mascaraMoeda = Mascara_Moeda();
    dados.casasMoeda = Casas_Decimais_Moeda();
    dados.rodapeSistema = identificacaoRelatorios().sRodapeDesenvolvedor;
    // Uses the default shift for both page sizes, so a plan numbered from 0 shows its first
    // instalment in slot one.
    const PlanoImpressao parcelas = Carrega_Plano_Pagamento(chave);
    // All twelve slots are copied, filled or not, which is what lets planoPagamento index them
    // directly. The copy must live until the report is composed.
    const QList<ParcelaImpressao> plano(parcelas.begin(), parcelas.end());

    RelatorioTexto relatorio = Compoe_Pedido_ModoTexto(*pedido, dados, plano, tipoPagina, tipo);
    relatorio.impressora = Retorna_Impressora_Matricial();
    // A quote may be looked at by anyone; printing it from the preview needs its right.
    relatorio.impressaoBloqueada
        = pedido->tipoDoc == QLatin1String("ORC") && !Verifica_Acesso(QStringLiteral("ORC_IMPRIMIR"), false);
    // This action only writes the file and ends here, with no preview or local print. The result
    // is not needed, because a failure has already been shown to the user.
    if (corrente.sAcaoImpressao == QLatin1String("PRINT_REMOTO")) {
        Grava_Impressao_Remota(relatorio);
        return;
    }
    // A remote installation started with QUOPRINT first uploads the printer's bytes; the output follows.
    if (Impressao_Remota_Aplica(corrente.sAcaoImpressao, tipo)) {
        const QString arquivo = Arquivo_Impressao_Remota_Documento(
            pedido->numero, pedido->cliente, pedido->totalLiquido, QStringLiteral(".RDP"));
        // The folder is created before the write. The document's own number, client and amount go
        // into the file name, unlike the per-user file used above.
        plataforma::criarPastas(sessao().sPastaSistema + QStringLiteral("pdf\\"));
        // A failed write does not stop the print: the result is passed on to the closing step, and
        // the normal output follows.
        const bool gravou = Grava_Arquivo_Impressao(Gera_EscP(relatorio), plataforma::caminhoLocal(arquivo)).ok;
        Conclui_Impressao_Remota(gravou, arquivo, tipo, pedido->numero, pedido->totalLiquido, pedido->cliente);
    }
    // Every action other than the preview goes to the printer. A false result from it is recorded
    // in the shared state, where the caller can see that nothing was printed.
    if (corrente.sAcaoImpressao.toUpper() == QLatin1String("VISUALIZAR"))
        saidaRelatorioTexto().visualizar(relatorio);
    else if (!saidaRelatorioTexto().imprimir(relatorio))
        corrente.sStatusImpressao = QStringLiteral("CANCELADO");
}

} // namespace pellurix
