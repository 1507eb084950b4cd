/*
 * Turns a stored service order into the content of its A4 print, with no drawing and no database
 * writes. Le_Config_Grafico_OS gathers the texts, the quantity mask and the chosen layout;
 * Monta_Grafico_OS combines them with the order's data into title, item lines, totals, payment
 * labels and filler count. The configuration is passed in as a plain struct, so the layout must be
 * chosen before it is read.
 */
#include "services/GraficoOS.h"

#include "services/DocumentoOS.h"
#include "shared/config/Configuracao.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {

QString config(const char* chave)
{
    // Missing keys read empty (a new installation has none of the document's texts yet).
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false);
}

// Quantity is turned into text here with the given mask, while prices stay decimal. A part gets
// technician 0, whatever its line holds.
LinhaGraficaOS linhaDe(const LinhaImpressaoOS& l, const QString& formatoQtde)
{
    LinhaGraficaOS g;
    g.codigo = l.codigo;
    g.qtde = formatarComMascara(l.qtde, formatoQtde);
    g.medida = l.medida;
    g.descricao = l.nome;
    g.unitario = l.unitario;
    g.total = l.total;
    g.tecnico = l.servico ? l.tecnico : 0;
    return g;
}

QString titulo(const DadosImpressaoOS& d, const ConfigGraficoOS& c)
{
    // The path is upper-cased for this test, so the file name matches in any case; the layout test
    // below is case-sensitive.
    if (c.layoutImpressao.toUpper().contains(QLatin1String("\\OS_RECIBO_GRAFICO.LAY")))
        return QStringLiteral("RECIBO : ") + d.numero;
    QString t = d.orcamento() ? QStringLiteral("ORÇAMENTO : ") + d.numero : c.sigla + QLatin1Char(':') + d.numero;
    if (c.layoutImpressao.contains(QLatin1String("D-OS_Recibo_Grafico"))) {
        const qsizetype os = t.indexOf(QLatin1String("O.S."));
        // The 4 is the length of "O.S.". With the sigla "O.S. Nr" and number 123, "O.S. Nr:123"
        // becomes "RECIBO Nr:123"; a title without "O.S." stays unchanged.
        if (os >= 0)
            t.replace(os, 4, QStringLiteral("RECIBO"));
    }
    return t;
}

} // namespace

ConfigGraficoOS Le_Config_Grafico_OS()
{
    ConfigGraficoOS c;
    c.tituloMaoObra = config("OS-Titulo_MaoObra").left(14);
    c.sigla = config("OS-SiglaRepresentativa");
    c.separadorColunas = aparar(config("OS-ImprimirSepadorColunas")) == QLatin1String("S");
    c.separadorLinhas = aparar(config("OS-ImprimirSepadorLinhas")) == QLatin1String("S");
    c.tituloObs1 = config("OS-Titulo_Obs1");
    c.tituloObs2 = config("OS-Titulo_Obs2");
    c.nomeEmpresa = config("OS-CTitulo_NomeEmpresa");
    c.subNomeEmpresa1 = config("OS-CTitulo_SubNomeEmpresaI");
    c.subNomeEmpresa2 = config("OS-CTitulo_SubNomeEmpresaII");
    c.endereco = config("OS-CTitulo_Endereco");
    c.observacao = config("OS-CTitulo_Obs");
    const char* termos[] = { "OS-CTermos_Descr1", "OS-CTermos_Descr2", "OS-CTermos_Descr3", "OS-CTermos_Descr4" };
    for (int i = 0; i < 4; ++i)
        c.termos.at(i) = config(termos[i]);
    c.rodape = config("OS-C_RodapeOS_1");
    // A mask may carry further sections after a semicolon, and the first one is kept. If it is
    // empty, the struct's default mask stays in force.
    const QString formato
        = Formato_Qtde_Documento(QStringLiteral("OS"), QStringLiteral("GRAFICO")).section(QLatin1Char(';'), 0, 0);
    if (!formato.isEmpty())
        c.formatoQtde = formato;
    // These two come from the current print state and not from CONFIG, so they reflect whatever is
    // set at the moment of the call.
    c.layoutImpressao = impressaoCorrente().sArquivoLayoutImpressao;
    c.rodapeSistema = identificacaoRelatorios().sRodapeDesenvolvedor;
    return c;
}

// The parameter config hides the helper function of the same name, so no setting can be read by
// key inside this body.
ConteudoGraficoOS Monta_Grafico_OS(const DadosImpressaoOS& dados, const ConfigGraficoOS& config)
{
    ConteudoGraficoOS g;
    g.dados = dados;
    g.titulo = titulo(dados, config);
    Decimal pecas, servicos, generico;
    for (const LinhaImpressaoOS& l : dados.linhas) {
        if (!l.servico) {
            pecas = pecas + l.total;
            g.linhas.append(linhaDe(l, config.formatoQtde));
            continue;
        }
        servicos = servicos + l.total;
        // The generic service is summed apart but still listed among the item lines. With parts of
        // 100, services of 80 and 30 of those generic, the totals become 130 and 50.
        if (l.codigo == kServicoGenerico)
            generico = generico + l.total;
        LinhaGraficaOS primeira = linhaDe(l, config.formatoQtde);
        if (l.nome.size() <= kCaracteresDescricaoOS) {
            g.linhas.append(primeira);
            continue;
        }
        // A description of 60 characters gives lines of 44 and 16. Whatever follows the 44th
        // character goes on a single second line, however long it is.
        primeira.descricao = l.nome.left(kCaracteresDescricaoOS);
        LinhaGraficaOS segunda = primeira;
        segunda.descricao = l.nome.mid(kCaracteresDescricaoOS);
        // The copy still holds code, quantity and prices; this flag is what marks them as not to
        // be shown again.
        segunda.comValores = false;
        g.linhas.append(primeira);
        g.linhas.append(segunda);
    }
    g.totalPecas = pecas + generico;
    g.totalServicos = servicos - generico;
    g.mostraAPagar = (g.totalPecas + g.totalServicos) > Decimal();
    for (int ordem = 1; ordem <= 4; ++ordem)
        if (const PlanoImpressaoOS* p = dados.plano(ordem))
            g.planos.at(ordem - 1) = p->abreviatura.left(8) + QStringLiteral(": ")
                + formatarComMascara(p->valor, QStringLiteral(",##0.00")) + QStringLiteral(" - ")
                + (p->vencimento.isValid() ? p->vencimento.toString(QStringLiteral("dd/MM/yy")) : QString());
    // Counted after the loop because continuation lines take up room too: 12 lines leave 18 blank
    // ones, and 30 or more leave none.
    g.linhasBranco = std::max(0, kLinhasAreaItensOS - static_cast<int>(g.linhas.size()));
    return g;
}

} // namespace pellurix
