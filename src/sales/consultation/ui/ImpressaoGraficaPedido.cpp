/*
 * Prints, previews or exports an order or quote as a graphic report: full page, half page or a
 * ticket on roll paper. For the two page forms the document is loaded by key, texts and logo are
 * gathered from the settings of its branch, a report of bands is built, a remote upload runs if it
 * applies, and the chosen output follows. The layout name, the action and the option to omit
 * values are read from the shared impressaoCorrente(), so they must be set before a call. The
 * export functions choose the page form from that layout name.
 */
#include "sales/consultation/ui/ImpressaoGraficaPedido.h"

#include "platform/Caminhos.h"
#include "sales/consultation/impressao/ComandaPedido.h"
#include "sales/consultation/impressao/PedidoImpressao.h"
#include "sales/consultation/ui/RelatorioPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/VisualizaRelatorio.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSqlQuery>

namespace pellurix {

namespace {

// Holds the callback that asks how a long half-page order should be printed. It is returned by
// reference so that the setter can replace it, and it stays empty until then, which callers must
// test before calling it.
std::function<int()>& escolhaModo()
{
    static std::function<int()> escolha;
    return escolha;
}

// A key of the document's branch; nothing when the branch has no row for it (the design text stays).
std::optional<QString> configDaFilial(int filial, const QString& chave)
{
    // Keys are looked up in upper case: Pedido-Rodape1 is searched as PEDIDO-RODAPE1.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE FILIAL = ? AND SECAO_CAMPO = ?"),
        { filial, chave.toUpper() });
    if (!q.next())
        return std::nullopt;
    // A row with blank content still counts as found and gives an empty text, not nullopt.
    return q.value(0).toString();
}

// The default stands in for a missing row only. A branch that stored a blank text gets the blank,
// so callers that want a fallback for that case too pass an empty default and test the result.
QString configOu(int filial, const QString& chave, const QString& padrao)
{
    return configDaFilial(filial, chave).value_or(padrao);
}

// The system folder must already end in a separator, because the name is joined to it directly.
// The path is put together with backslashes and then turned into one for the running platform.
QString caminhoDados(const QString& arquivo)
{
    return plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Dados\\") + arquivo);
}

// A preview on the screen or a file to attach needs no printer: a new installation has none set up yet.
bool impressoraGraficaDefinida(const QString& alvo)
{
    // The target is tested first, so the configured printer is looked up only when the output
    // really goes to one.
    if (!Saida_Vai_Para_Impressora(alvo) || !Retorna_Impressora_Grafica().isEmpty())
        return true;
    ExibeMsg(QStringLiteral("Nenhuma impressora preferencial foi definida, por favor selecione uma impressora!"),
        QStringLiteral("Configuração do Sistema"), MsgInformacao);
    return false;
}

// The caller names the column: the full page prints NOME, the half page APELIDO.
QString nomeFilial(int filial, const char* coluna)
{
    return MostraCampo_Txt(
        QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(filial), QString::fromLatin1(coluna));
}

// Tells whether the company is in the Federal District, where the delivery period is printed
// together with the law it refers to.
bool distritoFederal()
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF")) == QLatin1String("DF");
}

// Fills the fields both page layouts share; each printing function adds its own afterwards.
void textosComuns(TextosPedidoGrafico& t, const PedidoImpressao& p)
{
    // Values can be hidden on quotes only; for another document type the option has no effect.
    t.omitirValores = p.tipoDoc == QLatin1String("ORC") && impressaoCorrente().bOmitirValorItens;
    t.mascaraMoeda = Casas_Decimais_Moeda() == 2 ? QStringLiteral("#,0.00") : Mascara_Moeda();
    // The quantity format is the one set for PED even when the document is a quote, with three
    // decimals when none is set.
    t.formatoQtde = Formato_Qtde_Documento(QStringLiteral("PED"), QStringLiteral("GRAFICO"));
    if (t.formatoQtde.isEmpty())
        t.formatoQtde = QStringLiteral("0.000");
}

// The layout name goes into the loading as well, so it has to be current before this call. An
// empty result makes the printing functions return false.
std::optional<PedidoImpressao> carregar(int chave)
{
    return Carrega_Pedido(Identifica_Documento_Chave(chave), impressaoCorrente().sArquivoLayoutImpressao);
}

// Base name for the output: number PED01-5 gives PD_PED01-5.
QString nomeArquivo(const PedidoImpressao& p)
{
    return QStringLiteral("PD_") + p.numero;
}

// A remote installation started with QUOPRINT first uploads the page as a PDF; the chosen output follows.
void impressaoRemota(const RelatorioBandas& relatorio, const PedidoImpressao& p)
{
    if (!Impressao_Remota_Aplica(impressaoCorrente().sAcaoImpressao, p.tipoDoc))
        return;
    const QString arquivo
        = Arquivo_Impressao_Remota_Documento(p.numero, p.cliente, p.totalLiquido, QStringLiteral(".PDF"));
    // The folder is created before the PDF is written, as a new installation may not have it.
    plataforma::criarPastas(sessao().sPastaSistema + QStringLiteral("pdf\\"));
    const bool gravou = Gera_PDF_Relatorio(relatorio, plataforma::caminhoLocal(arquivo));
    // The result of the writing is handed on, not returned: a failed PDF does not stop the output
    // the user chose.
    Conclui_Impressao_Remota(gravou, arquivo, p.tipoDoc, p.numero, p.totalLiquido, p.cliente);
}

} // namespace

// Replaces any earlier callback. It is kept for the rest of the run, so whatever it captures must
// live as long or be cleared by passing an empty function; without one, long orders use the
// default answer.
void definirEscolhaModoMeiaPagina(std::function<int()> escolha)
{
    escolhaModo() = std::move(escolha);
}

// Prints the full-page form. It returns false, with nothing built or uploaded and arquivoGerado
// untouched, when the document cannot be loaded or a needed printer is not set; otherwise the
// result is that of the output step.
bool Imprime_Pedido_Grafico(int chave, const QString& alvo, QString* arquivoGerado)
{
    const std::optional<PedidoImpressao> p = carregar(chave);
    if (!p || !impressoraGraficaDefinida(alvo))
        return false;
    TextosPedidoGrafico t;
    textosComuns(t, *p);
    // The defaults are sample texts that appear on paper when the branch has no row for the key,
    // so a new installation still shows where each text goes.
    t.nomeEmpresa = configOu(p->filial, QStringLiteral("Pedido-NomeEmpresa"), QStringLiteral("Nome da Empresa"));
    t.nomeEmpresa2 = configOu(p->filial, QStringLiteral("Pedido-NomeEmpresa2"), {});
    t.nomeEmpresa3 = configOu(p->filial, QStringLiteral("Pedido-NomeEmpresa3"), {});
    t.endereco
        = configOu(p->filial, QStringLiteral("Pedido-Endereco"), QStringLiteral("Endereço, bairro, cidade-UF, CEP"));
    t.observacao
        = configOu(p->filial, QStringLiteral("Pedido-Observacao"), QStringLiteral("e-mail : ... - site : ..."));
    t.rodape1 = configOu(p->filial, QStringLiteral("Pedido-Rodape1"), {});
    t.rodape2 = configOu(p->filial, QStringLiteral("Pedido-Rodape2"), {});
    t.rodapeSistema = identificacaoRelatorios().sRodapeDesenvolvedor;
    // The branch that holds the stock, which may differ from the branch of the document used for
    // the settings and the logo.
    t.filialEstoque = QString::number(p->filialEstoque) + QStringLiteral(" - ") + nomeFilial(p->filialEstoque, "NOME");
    if (distritoFederal())
        t.periodoEntrega = p->periodoEntrega + QStringLiteral(" Lei 4.640/2011");
    // Each branch has its own file, Logo_Pedido1.bmp for branch 1; without it the page is printed
    // with no logo.
    const QString logo = caminhoDados(QStringLiteral("Logo_Pedido%1.bmp").arg(p->filial));
    if (QFileInfo::exists(logo))
        t.logo = QImage(logo);
    const RelatorioBandas r = Relatorio_Pedido_Pagina_Inteira(*p, Carrega_Plano_Pagamento(p->chave), t);
    impressaoRemota(r, *p);
    return Saida_Documento_Grafico(r, alvo, nomeArquivo(*p), arquivoGerado);
}

// Prints the half-page form, in one or two copies by the layout name. Unlike the full page, it
// tells the user about blank company fields and fills them from the general company settings.
bool Imprime_Pedido_MeiaPagina(int chave, const QString& alvo, QString* arquivoGerado)
{
    const std::optional<PedidoImpressao> p = carregar(chave);
    if (!p || !impressoraGraficaDefinida(alvo))
        return false;
    const bool duasVias
        = impressaoCorrente().sArquivoLayoutImpressao.toUpper().contains(QLatin1String("MEIA_PAGINA_2_VIAS"));
    // Answer used when nobody is asked: up to 12 items, the two-copy layout, or no callback
    // installed. With 13 items on the single layout the callback decides.
    int resposta = 2;
    if (!duasVias && p->itens.size() > 12 && escolhaModo())
        resposta = escolhaModo()();
    // Two copies of more than 12 items do not fit the half page, so the user is told of the change
    // to A4 rather than asked.
    if (duasVias && p->itens.size() > 12)
        ExibeMsg(QStringLiteral("O Layout meia pagina duas vias, é para pedidos com até 12 itens.|Sua impressão será "
                                "enviada no modo A4 com 2 vias."),
            QStringLiteral("Impressão de Pedido 2 vias"), MsgInformacao);
    const ModoMeiaPagina modo = Modo_Meia_Pagina(duasVias, p->itens.size(), resposta);

    TextosPedidoGrafico t;
    textosComuns(t, *p);
    const QString campoNaoPreenchido = QStringLiteral("Campo não preechido");
    t.nomeEmpresa = configOu(p->filial, QStringLiteral("Pedido-NomeEmpresa"), {});
    // With an empty default, a missing row and a blank one both end up here.
    if (t.nomeEmpresa.isEmpty()) {
        ExibeMsg(
            QStringLiteral("O campo \"NOME EMPRESA\" em Configurações do sistema na aba -> Pedidos -> Pedido Gráfico "
                           "não está preenchido. Para este relatório será assumido o nome FORMAL da empresa"),
            campoNaoPreenchido, MsgInformacao);
        t.nomeEmpresa = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME"));
    }
    t.endereco = configOu(p->filial, QStringLiteral("Pedido-Endereco"), {});
    if (t.endereco.isEmpty()) {
        ExibeMsg(
            QStringLiteral("O campo \"ENDEREÇO\" em Configurações do sistema na aba -> Pedidos -> Pedido Gráfico não "
                           "está preenchido. Para este relatório será assumido o endereço FORMAL da empresa"),
            campoNaoPreenchido, MsgInformacao);
        const auto empresa
            = [](const char* chave) { return Le_Config(QStringLiteral("TXT"), QString::fromLatin1(chave)); };
        // Joined as street, number, district, city - state.
        t.endereco = empresa("EMPRESA-ENDERECO") + QStringLiteral(", ") + empresa("EMPRESA-NUMERO")
            + QStringLiteral(", ") + empresa("EMPRESA-BAIRRO") + QStringLiteral(", ") + empresa("EMPRESA-CIDADE")
            + QStringLiteral(" - ") + empresa("EMPRESA-UF");
    }
    t.rodape1 = configOu(p->filial, QStringLiteral("Pedido-Rodape1"), {});
    t.rodape2 = configOu(p->filial, QStringLiteral("Pedido-Rodape2"), {});
    const QString vendedor = MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
        QString::number(p->codigoVendedor), QStringLiteral("NOME"));
    // Name cut to 14 characters plus the code padded to three digits: MARIA APARECIDA with code 7
    // becomes MARIA APARECID(007).
    t.vendedorMeia = vendedor.left(14) + QLatin1Char('(')
        + Completa_Zeros_Esquerda(QString::number(p->codigoVendedor), 3) + QLatin1Char(')');
    // The line is left out when the setting is 'S' or when there is no developer text to put in
    // it.
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-OCULTAR_DADOS_SW"), false)
            != QLatin1String("S")
        && !identificacaoRelatorios().sRodapeDesenvolvedor.isEmpty())
        t.rodapeSistema = QStringLiteral("Sistema criado por ") + identificacaoRelatorios().sRodapeDesenvolvedor
            + QStringLiteral(" este não é o contato da loja que te vendeu esses produtos, veja na 1ª linha deste "
                             "documento.");
    t.cidadeAssinatura = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CIDADE")) + QLatin1Char('-')
        + Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"))
        + QStringLiteral("  ___/____/______ Ass. Cliente: ") + QString(124, QLatin1Char('_'));
    t.filialEstoque
        = QString::number(p->filialEstoque) + QStringLiteral(" - ") + nomeFilial(p->filialEstoque, "APELIDO");
    // The label is part of the text here, while the full page receives the period without it.
    if (distritoFederal())
        t.periodoEntrega
            = QStringLiteral("Período de Entrega: ") + p->periodoEntrega + QStringLiteral(" Lei 4.640/2011");
    const QString logo = caminhoDados(QStringLiteral("Logo_Pedido%1_MeiaPagina.bmp").arg(p->filial));
    if (QFileInfo::exists(logo)) {
        QImageReader leitor(logo);
        t.logo = leitor.read();
        // An unreadable image gives a null one; the user is told and the order is still printed,
        // without the logo.
        if (t.logo.isNull())
            ExibeMsg(QStringLiteral("O Logotipo da empresa configurado em: ") + logo
                    + QStringLiteral(" não é um Bitmap válido."),
                QStringLiteral("Impressão de Pedidos"), MsgInformacao);
    }
    const RelatorioBandas r = Relatorio_Pedido_Meia_Pagina(*p, Carrega_Plano_Pagamento(p->chave, false), t, modo);
    impressaoRemota(r, *p);
    return Saida_Documento_Grafico(r, alvo, nomeArquivo(*p), arquivoGerado);
}

// Prints the ticket on roll paper. Each check ends the function quietly: no document, or a total
// that does not agree, means no paper and no printed mark.
void Imprime_Comanda_Grafico(int chave)
{
    const std::optional<PedidoImpressao> pedido = Prepara_Comanda(chave);
    if (!pedido)
        return;
    const ConteudoComanda conteudo = Compoe_Comanda(*pedido, Dados_Comanda(*pedido));
    if (!Confere_Total_Comanda(conteudo))
        return;
    // One Courier line per roll line on paper as long as the ticket.
    constexpr qreal kLinha = 3.6;
    RelatorioBandas r;
    r.titulo = QStringLiteral("Comanda");
    r.margens = QRectF(2.0, 0.0, 0.0, 0.0);
    // The height follows the number of lines, with a minimum of 50 mm: 10 lines need 40 mm and get
    // 50, while 40 lines get 148. The 2 mm left margin and the 78 mm text fill the 80 mm width.
    r.tamanhoPagina = QPageSize(QSizeF(80.0, std::max<qreal>(50.0, conteudo.linhas.size() * kLinha + 4.0)),
        QPageSize::Millimeter, QStringLiteral("Bobina"));
    r.linhas = static_cast<int>(conteudo.linhas.size());
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setPointSizeF(8);
    fonte.setBold(true);
    // If Courier New is not installed, the hint asks for another fixed-width font, which the
    // ticket's columns rely on.
    fonte.setStyleHint(QFont::TypeWriter);
    // The lines and the font are captured by value, so the band function does not depend on this
    // function's locals.
    r.detalhe = [conteudo, fonte](int i) {
        Banda b;
        b.altura = kLinha;
        b.texto(QRectF(0, 0, 78.0, kLinha), conteudo.linhas.at(i).unida(), fonte, Qt::AlignLeft | Qt::AlignVCenter);
        return b;
    };
    // On the preferred roll printer; the printer dialog only when none is configured.
    bool impresso = true;
    if (aparar(impressaoCorrente().sAcaoImpressao) == QLatin1String("IMPRIMIR")) {
        const QString rolo = Retorna_Impressora_Matricial();
        impresso = Imprime_Relatorio(r, rolo, rolo.isEmpty());
    } else {
        Visualiza_Relatorio(r);
    }
    // A print that returns false leaves the order unmarked.
    if (impresso)
        Marca_Pedido_Impresso(chave);
}

// Chooses the page form for an export. The layout name is trimmed, upper-cased and cut after its
// last slash or backslash, so lay\6-meia_pagina.lay matches 6-MEIA_PAGINA.LAY. The whole name must
// match; another layout returns false with no file made.
bool Exporta_Pedido(int chave, const QString& alvo, QString* arquivoGerado)
{
    // The file name decides, with or without the folder the layout chooser puts before it.
    const QString layout = aparar(impressaoCorrente().sArquivoLayoutImpressao)
                               .toUpper()
                               .section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
    // The receipt shares the full-page function; the layout name still reaches the loading step.
    if (layout == QLatin1String("A-PAGINA_INTEIRA_A4.LAY") || layout == QLatin1String("F-RECIBO.LAY"))
        return Imprime_Pedido_Grafico(chave, alvo, arquivoGerado);
    if (layout == QLatin1String("6-MEIA_PAGINA.LAY") || layout == QLatin1String("7-MEIA_PAGINA_2_VIAS.LAY"))
        return Imprime_Pedido_MeiaPagina(chave, alvo, arquivoGerado);
    return false;
}

// This and the two functions after it only fix the target format. The current layout still decides
// the form, and the half page may show its messages during an export too.
bool Exporta_PDF(int chave, QString* arquivoGerado)
{
    return Exporta_Pedido(chave, QStringLiteral("PDF"), arquivoGerado);
}

bool Exporta_RTF(int chave, QString* arquivoGerado)
{
    return Exporta_Pedido(chave, QStringLiteral("RTF"), arquivoGerado);
}

bool Exporta_XLS(int chave, QString* arquivoGerado)
{
    return Exporta_Pedido(chave, QStringLiteral("XLS"), arquivoGerado);
}

} // namespace pellurix
