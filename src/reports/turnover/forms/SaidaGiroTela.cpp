/*
 * Feeds the turnover screen's choices to the selection and its result to the layouts. For each
 * output, atualiza checks the choices, gathers them with filtro, runs DadosGiroDeVendas and turns
 * its table into report rows, labels and options. It also leaves the title and dates in members
 * that pedidoEmail reads later, so an update has to come first. ExportarGiro sets the device that
 * filtro reads during an export. The end of the code registers the screen by form name together
 * with its layouts.
 */
#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/turnover/GiroDeVendas.h"
#include "reports/turnover/SaidaGiro.h"
#include "reports/turnover/forms/LayoutsGiro.h"
#include "reports/turnover/forms/TF_DI_GiroDeVendas_Tela.h"
#include "shared/consultas/Consultas.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace pellurix::relatorios {
namespace {

// Flattens the table into one list, row after row: with 3 columns, the cell in row 2, column 1
// lands at index 2 * 3 + 1 = 7. Code that adds a column must keep this arithmetic true for every
// row.
LinhasRelatorio linhasDoGiro(const TabelaGiro& tabela)
{
    LinhasRelatorio l;
    l.colunas = tabela.colunas();
    // The cast comes before the multiplication so that the product is not computed in int, which a
    // large table could overflow.
    l.valores.reserve(qsizetype(tabela.linhas()) * l.colunas.size());
    // Row by row in column order: no column looked up by name for each of a year's cells.
    for (int i = 0; i < tabela.linhas(); ++i)
        l.valores += tabela.valoresDaLinha(i);
    return l;
}

// Each seller's freight for the footer of its group, read once per seller.
void acrescentaFreteDosVendedores(LinhasRelatorio& linhas, const DadosGiroDeVendas& dados)
{
    // Both counts are taken before anything changes, since the loop indexes the old layout of the
    // list.
    const int colunas = int(linhas.colunas.size());
    const int quantidade = linhas.quantidade();
    QHash<QString, QString> fretes;
    // A new list is built because a column added at the end shifts every later row. Two rows of 3
    // columns go from 6 values to 8, with the freight at indexes 3 and 7.
    QList<QVariant> valores;
    valores.reserve(linhas.valores.size() + quantidade);
    for (int i = 0; i < quantidade; ++i) {
        const QString vendedor = linhas.texto(i, QStringLiteral("CODFUNCIONA"));
        // The hash holds one entry per seller code, so a seller with hundreds of rows costs a
        // single call to freteDoRodapeVendedor.
        if (!fretes.contains(vendedor))
            fretes.insert(vendedor, dados.freteDoRodapeVendedor(vendedor));
        for (int c = 0; c < colunas; ++c)
            valores << linhas.valores.at(qsizetype(i) * colunas + c);
        valores << fretes.value(vendedor);
    }
    // Names and values are replaced together, after the loop: texto() still reads the old rows
    // while it runs, and a name without its values would misplace the cells.
    linhas.colunas << QStringLiteral("FRETE_VENDEDOR");
    linhas.valores = valores;
}

// True when at least one box is ticked, or when the group is hidden, since the user cannot tick
// what the screen does not offer. isHidden looks at the group's own state, so a group merely
// sitting on a page not in front is still checked.
bool marcadoEVisivel(const QWidget* grupo, std::initializer_list<const QCheckBox*> caixas)
{
    if (grupo->isHidden())
        return true;
    for (const QCheckBox* c : caixas)
        if (c->isChecked())
            return true;
    return false;
}

void avisaGiro(const QString& texto, QWidget* foco)
{
    ExibeMsg(texto, QStringLiteral("Giro de Vendas"), MsgInformacao, 16);
    // A disabled widget cannot take the focus, so it is then left where it was.
    if (foco->isEnabled())
        foco->setFocus();
}

} // namespace

FiltroGiroDeVendas TF_DI_GiroDeVendas_Tela::filtro(const QString& acao) const
{
    FiltroGiroDeVendas f;
    f.Acao = acao;
    // Copies one range, codes and names, straight into the record's fields through references. The
    // four arguments share a type, so a swapped pair would compile unnoticed.
    const auto faixa = [this](Faixa qual, QString& ini, QString& fim, QString& nomeIni, QString& nomeFim) {
        const FaixaGiro& r = faixas[qual];
        ini = r.inicial->text();
        fim = r.final->text();
        nomeIni = r.nomeInicial->text();
        nomeFim = r.nomeFinal->text();
    };
    faixa(Produto, f.ProdutoIni, f.ProdutoFim, f.NomeProdutoIni, f.NomeProdutoFim);
    faixa(Cliente, f.ClienteIni, f.ClienteFim, f.NomeClienteIni, f.NomeClienteFim);
    faixa(Vendedor, f.VendedorIni, f.VendedorFim, f.NomeVendedorIni, f.NomeVendedorFim);
    faixa(GrupoCli, f.GrupoCliIni, f.GrupoCliFim, f.NomeGrupoCliIni, f.NomeGrupoCliFim);
    faixa(Grupo, f.GrupoIni, f.GrupoFim, f.NomeGrupoIni, f.NomeGrupoFim);
    faixa(SubGrupo, f.SubGrupoIni, f.SubGrupoFim, f.NomeSubGrupoIni, f.NomeSubGrupoFim);
    faixa(Fornecedor, f.FornecedorIni, f.FornecedorFim, f.NomeFornecedorIni, f.NomeFornecedorFim);
    faixa(Filial, f.FilialIni, f.FilialFim, f.NomeFilialIni, f.NomeFilialFim);
    faixa(Entregador, f.EntregadorIni, f.EntregadorFim, f.NomeEntregadorIni, f.NomeEntregadorFim);
    faixa(PlanoPgto, f.PlanoPgtoIni, f.PlanoPgtoFim, f.NomePlanoPgtoIni, f.NomePlanoPgtoFim);
    // Dates and codes travel as the text typed, and combos as an index, which is -1 when nothing
    // is selected.
    f.NomeRelatorio = CB_NomeRelatorio->currentText();
    f.DataIni = C_DataIni->text();
    f.DataFim = C_DataFim->text();
    f.StatusFechadas = cbFechadas->isChecked();
    f.StatusQuitadas = cbQuitadas->isChecked();
    f.TipoDocVendas = cbVendas->isChecked();
    f.TipoDocNFSe = cbNFSe->isChecked();
    f.TipoDocNFCe = cbNFCe->isChecked();
    f.TipoDocNFe = cbNFe->isChecked();
    f.TipoDocOrcamentos = cbOrcamentos->isChecked();
    f.StatusVenda = CB_Status->currentText();
    f.Andamento = CB_Andamento->currentIndex();
    f.TipoData = CB_TipoDeData->currentIndex();
    f.TipoCusto = C_MostrarCusto->currentIndex();
    f.OrdemBxCusto = RGVenBxCusto->indice();
    f.Agrupamento = RgGroup->indice();
    f.Ordem = RgOrder->indice();
    f.SubRelatProdNaoVend = CB_SubRelatProdNaoVend->isChecked();
    f.SeparadorLinhas = C_SeparadorLinhas->isChecked();
    f.ColTotalCusto = cbTotalCusto->isChecked();
    f.ColMargemLucro = cbMargemLucro->isChecked();
    f.ColLucro = cbLucro->isChecked();
    f.ColEstoqueAtual = cbEstoqueAtual->isChecked();
    // Set for any export device, PDF included, because it only tests that a device is present.
    f.GerarExcel = !m_dispositivo.isEmpty();
    f.Turno = C_Turno->currentText();
    f.NFSeTipoData = QString::number(cbNFSeTipoData->currentIndex());
    f.NFSeDataIni = edNFSeDtIni->text();
    f.NFSeDataFim = edNFSeDtFim->text();
    f.NFSeOrdenacao = QString::number(cbNFSeOrdenacao->currentIndex());
    f.NFSeDescServico = edServ->text();
    f.NFSeValidadas = cbValidadas->isChecked();
    f.NFSeCanceladas = cbCanceladas->isChecked();
    f.NFSePendentes = cbPendentes->isChecked();
    f.TipoOrdem = rgTipoOrdem->indice();
    // A print always carries "ExcelFile" here, whatever m_dispositivo holds; other actions carry
    // the current device, which is empty outside ExportarGiro.
    f.Dispositivo = acao == QLatin1String("IMPRIMIR") ? QStringLiteral("ExcelFile") : m_dispositivo;
    return f;
}

// Checks run in a fixed order and stop at the first failure, so the user gets one message at a
// time with the focus moved to the group concerned.
bool TF_DI_GiroDeVendas_Tela::confereEscolhas()
{
    // The box being edited runs its leave handler first.
    if (!gbTipoDoc->isHidden() && gbTipoDoc->isEnabled())
        gbTipoDoc->setFocus();
    else if (!GB_Filtros->isHidden())
        GB_Filtros->setFocus();
    if (!marcadoEVisivel(gbTipoDoc, { cbVendas, cbNFSe, cbOrcamentos, cbNFe, cbNFCe })) {
        avisaGiro(QStringLiteral("Informe ao menos um Tipo de Documento para emissão do relatório."), gbTipoDoc);
        return false;
    }
    if (!marcadoEVisivel(gbStatus, { cbQuitadas, cbFechadas })) {
        avisaGiro(QStringLiteral("Informe ao menos um Status de Quitação para emissão do relatório."), gbStatus);
        return false;
    }
    // With the NFS-e group hidden both checks are skipped; otherwise the combo would be tested
    // even in kinds that never show it.
    if (!gbNFSe->isHidden()) {
        if (!marcadoEVisivel(gbNFSeStatus, { cbValidadas, cbCanceladas, cbPendentes })) {
            avisaGiro(QStringLiteral("Informe ao menos um Status NFS-e para emissão do relatório."), gbNFSeStatus);
            return false;
        }
        if (cbNFSeTipoData->currentIndex() < 0) {
            avisaGiro(QStringLiteral("Informe o Tipo de Data a Filtarar."), cbNFSeTipoData);
            return false;
        }
    }
    return true;
}

// Gathers everything a layout needs for one output, or returns nullopt when a check or the
// selection fails. Up to that point the rows, title and dates of the previous update are left as
// they were.
std::optional<DadosLayout> TF_DI_GiroDeVendas_Tela::atualiza(SaidaRelatorio saida)
{
    // Asked before the selection, which may take long; only printing needs the preferred printer.
    if (!confereEscolhas() || (saida == SaidaRelatorio::Imprimir && !impressoraPronta()))
        return std::nullopt;
    const FiltroGiroDeVendas f
        = filtro(saida == SaidaRelatorio::Imprimir ? QStringLiteral("IMPRIMIR") : QStringLiteral("VISUALIZAR"));
    DadosGiroDeVendas dados(f, m_tipo);
    if (!dados.AtualizaGiroVenda())
        return std::nullopt;
    if (m_tipo == TipoGiro::VenBxCusto) {
        // The removal changes its argument, so it works on a local table; Rotulos_Giro below still
        // receives `dados` with its own rows.
        TabelaGiro tabela = dados.tabela();
        Remove_Vendidos_Em_Quantidade(tabela);
        linhasAtuais = linhasDoGiro(tabela);
    } else {
        linhasAtuais = linhasDoGiro(dados.tabela());
    }
    DadosLayout d;
    d.rotulos = Rotulos_Giro(dados, identificacaoRelatorios().sRodapeDesenvolvedor);
    if (m_tipo == TipoGiro::Vendedor) {
        // layoutVendedor depends on both steps: the added column feeds each seller's footer, the
        // label the line of totals.
        acrescentaFreteDosVendedores(linhasAtuais, dados);
        d.rotulos.insert(
            QStringLiteral("FreteVendedores"), formatarComMascara(dados.freteVendedores(), QStringLiteral(",##0.00")));
    }
    if (m_tipo == TipoGiro::Produto) {
        // The cost, margin, profit and stock columns tell what the products cost: they need their right.
        bool permitidas = f.ColTotalCusto || f.ColMargemLucro || f.ColLucro || f.ColEstoqueAtual;
        if (permitidas && !Verifica_Acesso(QStringLiteral("RL_VCO_GPRO"), false)) {
            ExibeMsg(QStringLiteral("Acesso a visualização de colunas restrito !"), QStringLiteral("ACESSO A VISUALIZAÇÃO"),
                MsgAviso);
            permitidas = false;
        }
        // The member names must match those layoutProduto looks up; a misspelt one reads as false
        // there and the column silently disappears.
        d.opcoes.insert(QStringLiteral("colunas"),
            QVariantMap { { QStringLiteral("ColTotalCusto"), permitidas && f.ColTotalCusto },
                { QStringLiteral("ColMargemLucro"), permitidas && f.ColMargemLucro },
                { QStringLiteral("ColLucro"), permitidas && f.ColLucro },
                { QStringLiteral("ColEstoqueAtual"), permitidas && f.ColEstoqueAtual } });
        d.opcoes.insert(QStringLiteral("tipoCusto"), f.TipoCusto);
        // Kept in a member because the document holds only a pointer to it, which must stay valid
        // after this method returns. The next update overwrites these rows.
        m_linhasNaoVendidos = linhasDoGiro(dados.naoVendidos());
        // The cast makes both branches a pointer to const, the exact type layoutProduto asks
        // any_cast for. A plain LinhasRelatorio pointer would not match and the section would be
        // left out.
        d.documento = f.SubRelatProdNaoVend ? &m_linhasNaoVendidos : static_cast<const LinhasRelatorio*>(nullptr);
    }
    const SaidaDoTipoGiro* s = Saida_Do_Tipo_Giro(m_tipo);
    m_titulo = s ? d.rotulo(QLatin1String(s->rotuloTitulo)) : QString();
    // The NFS-e kind filters by its own pair of dates, so the exported period has to come from
    // those boxes.
    const bool nfse = m_tipo == TipoGiro::NFSe;
    m_dataIniExportado = nfse ? f.NFSeDataIni : f.DataIni;
    m_dataFimExportado = nfse ? f.NFSeDataFim : f.DataFim;
    return d;
}

void TF_DI_GiroDeVendas_Tela::ExportarGiro(const QString& dispositivo)
{
    // The device travels in the record only while this export runs: a later print goes to the printer.
    m_dispositivo = dispositivo;
    // The guard clears the device on every way out, an exception included. Anything that calls
    // filtro after Exportar returns therefore sees no device.
    const auto limpa = qScopeGuard([this] { m_dispositivo.clear(); });
    // Any device other than "ExcelFile" is exported as PDF.
    Exportar(dispositivo == QLatin1String("ExcelFile") ? FormatoExportacao::XLS : FormatoExportacao::PDF);
}

QString TF_DI_GiroDeVendas_Tela::nomeExportacao() const
{
    const SaidaDoTipoGiro* s = Saida_Do_Tipo_Giro(m_tipo);
    return s ? QLatin1String(s->arquivo) : QStringLiteral("GiroDeVendas");
}

QString TF_DI_GiroDeVendas_Tela::arquivoExportacao(FormatoExportacao formato) const
{
    // Maps the format back to a device name instead of reading m_dispositivo, so the file name
    // does not depend on an export being under way.
    return Arquivo_Exportacao_Giro(
        m_tipo, formato == FormatoExportacao::XLS ? QStringLiteral("ExcelFile") : QStringLiteral("PDFFile"));
}

email::PedidoEmailRelatorio TF_DI_GiroDeVendas_Tela::pedidoEmail(const QString& arquivo) const
{
    // The title and dates are those stored by the last update, not what the boxes show now, so the
    // message describes the report that was actually produced.
    email::PedidoEmailRelatorio pedido;
    pedido.tela = email::TelaRelatorioEmail { email::TelaRelatorioEmail::Tipo::GiroVendas, arquivo, m_titulo,
        m_dataIniExportado, m_dataFimExportado };
    return pedido;
}

void Abre_Giro_De_Vendas(const QString& tipoRelatorio, const QString& titulo)
{
    TF_DI_GiroDeVendas_Tela tela(tipoRelatorio, titulo);
    tela.exec();
}

namespace {

// The screen opened by its form name with "Caption" and "TipoRelatorio" (Exibe_Giro_De_Vendas).
class AberturaGiroDeVendas : public FormularioConsulta {
public:
    // Has to run before executar, which passes these values on. A missing key gives an empty
    // string.
    void ajustar(const QVariantMap& ajustes) override
    {
        m_titulo = ajustes.value(QStringLiteral("Caption")).toString();
        m_tipo = ajustes.value(QStringLiteral("TipoRelatorio")).toString();
    }
    int executar() override
    {
        // Both arguments are strings, so mind the order: type first, then title.
        Abre_Giro_De_Vendas(m_tipo, m_titulo);
        // The screen picks no record, so the caller gets a cancelled result however it was closed,
        // and campo has nothing to return.
        return ResultadoCancelar;
    }
    QVariant campo(const QString&) const override { return {}; }

private:
    QString m_titulo;
    QString m_tipo;
};

} // namespace

void registrarTelaGiroDeVendas()
{
    // Registering the screen brings its layouts along, so a single call at startup covers both.
    registrarLayoutsGiro();
    // The factory makes a new object each time, so the title and type of one opening do not carry
    // over to the next.
    registrarFormularioConsulta(
        QStringLiteral("TF_DI_GiroDeVendas_Tela"), [] { return std::make_unique<AberturaGiroDeVendas>(); });
}

} // namespace pellurix::relatorios
