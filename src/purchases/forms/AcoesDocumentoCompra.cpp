// The document actions of the purchase screen: load, change, delete, save, the NF-e XML import's start and the
// order conversion.
#include "purchases/CargaCompra.h"
#include "purchases/ConclusaoImportacao.h"
#include "purchases/GravacaoCompra.h"
#include "purchases/ImportacaoXmlCompra.h"
#include "purchases/NFeFornecedor.h"
#include "purchases/ProdutosCompra.h"
#include "purchases/forms/ModelosCompra.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "purchases/forms/TF_OpcaoVisualizacaoCompras.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "shared/forms/Controles.h"
#include "shared/forms/TRealEdit.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace pellurix::compras {

namespace {

// The names under which the two import screens are opened; BtnImportarClick checks that each is
// registered before opening it.
const QString kTelaDownload = QStringLiteral("TFDistribuicaoDFe");
const QString kTelaImportacao = QStringLiteral("TF_ImportacaoNFE");

void importacaoIndisponivel()
{
    ExibeMsg(QStringLiteral("A importação de XML de NF-e ainda não está disponível nesta versão do Pellurix."),
        QStringLiteral("IMPORTAÇÃO DE XML"), MsgInformacao);
}

// Only an S, in either case and with blanks around it, turns the choice on; an empty or different
// setting leaves it off.
bool permiteEscolherFilialEstoque()
{
    return Le_Config_Silencioso(
               QStringLiteral("TXT"), QStringLiteral("Compras-Permitir_Escolher_Filial_Estoque"), false)
               .trimmed()
               .toUpper()
        == QLatin1String("S");
}

// The branch number is read from the first three characters of the item's text, so an item
// starting with 002 matches branch 2. Without a match the combo keeps its current selection.
void selecionaFilial(QComboBox* combo, int filial)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).left(3).toInt() == filial) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

// The stock branch panel shows by itself only when the setting allows the choice and the two
// combos hold different branches. The numbers are compared, not the texts, so both combos have to
// be filled and positioned before this is called.
void TF_Compras_novo::mostrarPainelFilialEstoque()
{
    pnFilialEstoque->setVisible(permiteEscolherFilialEstoque()
        && C_Filial->currentText().left(3).toInt() != cbFilialESTOQUE->currentText().left(3).toInt());
}

// Shows the figures as they come, the document total included: nothing is added up here, so the
// caller passes a t whose totalNF is already right.
void TF_Compras_novo::mostrarTotais(const TotaisCabecalho& t)
{
    const std::pair<TRealEdit*, Decimal> totais[] = { { C_VrTotalProd, t.produtos }, { C_VR_ICMS_Subst, t.icmsSubst },
        { C_FreteFob, t.freteFob }, { C_FreteCIF, t.freteCif }, { C_Seguro, t.seguro }, { C_DespAcess, t.despesas },
        { C_IPI_da_NF, t.ipi }, { C_Desconto, t.desconto }, { EditValorTotalDif, t.icmsDif }, { C_ValorICMS, t.icms },
        { C_VrTotalNF, t.totalNF } };
    for (const auto& [campo, valor] : totais)
        campo->setValue(valor);
}

// Copies m_doc to the screen, so m_doc has to hold the loaded document before the call. The rows
// of items and payments are refreshed last, from the same m_doc.
void TF_Compras_novo::mostrarDocumento()
{
    const CabecalhoCompra& c = m_doc.cabecalho;
    C_Cod_Forn->setText(c.codigoFornecedor);
    C_NomeForn->setText(c.nomeFornecedor);
    Preenche_Combo_Filiais(c.filial, C_Filial, false);
    Preenche_Combo_Filiais(c.filial, cbFilialESTOQUE, false);
    // Both combos were filled for the purchase's branch; the stock branch is picked afterwards,
    // and a document without one (0) uses the purchase's own. This comes before
    // mostrarPainelFilialEstoque, which compares the two selections.
    selecionaFilial(cbFilialESTOQUE, c.filialEstoque > 0 ? c.filialEstoque : c.filial);
    // The position of the kind's first letter is the combo's index: P gives 2, and a letter
    // outside the four gives 3, the place of F. Reordering the combo's items means reordering this
    // string.
    const QString tipos = QStringLiteral("CDPF");
    const qsizetype pagamento = tipos.indexOf(c.tipoPgto.left(1));
    {
        // The payment kind shown must not start the payment rows again.
        const QSignalBlocker bloqueio(C_TipoPag);
        C_TipoPag->setCurrentIndex(pagamento >= 0 ? int(pagamento) : 3);
    }
    C_TipoDoc->setCurrentIndex(c.tipoDoc == QLatin1String("NF") ? 0 : 1);
    C_SerieDoc->setText(c.serieDoc);
    C_NumeroDoc->setText(c.numeroDoc);
    C_Chave_NF_e->setText(c.chaveNFe);
    C_NumeroPed->setText(c.numeroPedido);
    C_DataPed->setText(c.data.toString(QStringLiteral("dd/MM/yyyy")));
    C_Obs->setText(c.obs);
    C_ModeloNF->setText(c.modeloNF);
    C_NaturezaOp->setText(c.naturezaOp);
    mostrarTotais(c.totais);
    mostrarPainelFilialEstoque();
    atualizarItens();
    atualizarPagamentos();
}

// Leaves the screen without a document, in the state the caller asks for. The key goes to 0 first,
// and the change, delete and order conversion actions refuse to run while it is below 1.
void TF_Compras_novo::esvaziarDocumento(EstadoTela estado)
{
    m_chaveCompra = 0;
    definirEstado(estado);
    PreparaParaNovoNF();
    C_NrCompra->setText(QStringLiteral("?"));
    btnEfetivarOC->setEnabled(false);
    Paginas->setCurrentIndex(0);
}

// Looks up a purchase and shows it for browsing. The screen is only reset once the new document
// has been loaded, so a cancelled look-up or a failed load leaves the present document and its key
// in place.
void TF_Compras_novo::BtnConsultarClick()
{
    if (!BtnConsultar->isEnabled())
        return;
    FechaPainelEdicao();
    const RespostaConsulta r
        = Abre_Consulta({ QStringLiteral("TF_Cons_Compras"), {}, { QStringLiteral("TabCom_BasicConsCHAVE_COMPRA") } });
    const qint64 chave = r.campos.value(QStringLiteral("TabCom_BasicConsCHAVE_COMPRA")).toLongLong();
    if (r.resultado == ResultadoOK && chave > 0) {
        std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
        if (carregado) {
            PreparaParaNovoNF();
            definirEstado(EstadoTela::Browser);
            // The document is moved in after the screen has been prepared and before
            // mostrarDocumento, which reads it from m_doc.
            m_doc = std::move(*carregado);
            m_chaveCompra = chave;
            mostrarDocumento();
            Ajusta_Tela_Tipo_Registro();
            btnEfetivarOC->setEnabled(m_doc.cabecalho.tipoRegistro == kTipoOrdemCompra);
        }
    }
    // Runs on every outcome of the look-up: the number shown again follows the key held, or is a
    // question mark when there is none.
    C_NrCompra->setText(m_chaveCompra > 0 ? QString::number(m_chaveCompra) : QStringLiteral("?"));
    C_NrCompra->setReadOnly(true);
}

// The access right is asked last, so a click without a loaded purchase ends before the check.
void TF_Compras_novo::BtnEditarClick()
{
    if (!BtnEditar->isEnabled() || m_chaveCompra < 1 || !Verifica_Acesso(QStringLiteral("CMP_EDIT"), true))
        return;
    entrarEmEdicao();
}

// Shared by the edit button and the order conversion. It checks no right itself: both callers
// verify CMP_EDIT first. The key is kept, so the save receives it together with the editing state.
void TF_Compras_novo::entrarEmEdicao()
{
    FechaPainelEdicao();
    definirEstado(EstadoTela::Edicao); // the fields keep the document
    Ajusta_Tela_Tipo_Registro();
    mostrarPainelFilialEstoque();
    C_NrCompra->setReadOnly(true);
    Foca_Controle(C_Cod_Forn);
}

void TF_Compras_novo::BtnExcluirCompraClick()
{
    if (!BtnExcluir->isEnabled() || m_chaveCompra < 1 || !Verifica_Acesso(QStringLiteral("CMP_EXC"), true))
        return;
    FechaPainelEdicao();
    // When the deletion is refused or fails, the document and its key stay on the screen.
    if (!Exclui_Compra(m_doc, m_chaveCompra))
        return;
    // Nothing of the deleted document stays: no second delete, change or reversal can reach it.
    esvaziarDocumento(EstadoTela::Browser);
    // Turned off after esvaziarDocumento has set the browsing state, because there is no document
    // left for these buttons to act on.
    BtnEditar->setEnabled(false);
    for (QPushButton* b : { BtnExcluir, BtnEspelho, BtnExpPDF, BtnExpExcel })
        b->setEnabled(false);
}

// Saves the document on the screen, offers its mirror and then empties the screen. A save that
// does not go through only moves the focus to the field at fault; state, key and document remain,
// so the user can correct and save again.
void TF_Compras_novo::Btn_GravarClick()
{
    // An open panel is closed through its cancel action before the document is gathered.
    if (painelAberto())
        btnCancelaEdicaoItemClick();
    DocumentoCompra& d = documentoAtual();
    // The stock branch is settled from the purchase's branch, the combo and whether the panel is
    // showing, and is written into the document before Grava_Compra receives it.
    d.cabecalho.filialEstoque = Filial_Estoque_Compra(
        d.cabecalho.filial, cbFilialESTOQUE->currentText().left(3).toInt(), pnFilialEstoque->isVisible());
    const ResultadoGravacao r = Grava_Compra(d, { m_estado, m_chaveCompra });
    // Refreshed before the result is tested, so the payment rows are redrawn after a refused save
    // too.
    atualizarPagamentos();
    if (r.mostrarItens)
        Paginas->setCurrentIndex(0);
    // A missing cost centre leads to the instalments and a missing cheque account to the cheques.
    if (r.foco == CampoGravacao::Filial)
        Foca_Controle(C_Filial);
    else if (r.foco == CampoGravacao::Data)
        Foca_Controle(C_DataPed);
    else if (r.foco == CampoGravacao::Duplicatas || r.foco == CampoGravacao::CentroCusto)
        C_Duplicatas->setFocus();
    else if (r.foco == CampoGravacao::Cheques || r.foco == CampoGravacao::ContaCheque)
        C_Cheques->setFocus();
    if (!r.gravado)
        return;
    // Imprime_Espelho is given only the mode, so the key and the document stay in place until the
    // chosen output is done; esvaziarDocumento comes after the switch.
    m_chaveCompra = r.chave;
    definirEstado(EstadoTela::Browser);
    C_NrCompra->setText(QString::number(r.chave));
    switch (Escolhe_Visualizacao_Compra()) {
    case OpcaoVisualizacao::Espelho:
        Imprime_Espelho(ModoEspelho::Preview);
        break;
    case OpcaoVisualizacao::PDF:
        Imprime_Espelho(ModoEspelho::PDF);
        break;
    case OpcaoVisualizacao::Excel:
        Imprime_Espelho(ModoEspelho::Excel);
        break;
    case OpcaoVisualizacao::Nenhuma:
        break;
    }
    esvaziarDocumento(EstadoTela::Inativo);
}

// Starts a purchase from an NF-e file: pick the file, read it, refuse a key already imported, open
// the import screen and apply what it returns. The insertion state is entered early, so each later
// exit without an import goes through BtnCancelarClick to leave it.
void TF_Compras_novo::BtnImportarClick()
{
    if (!BtnImportar->isEnabled() || BtnCancelar->isEnabled() || !BtnNovoPedido->isEnabled()
        || !Verifica_Acesso(QStringLiteral("CMP_NOVO"), true))
        return;
    FechaPainelEdicao();
    // A new document, as the new-document action starts it (its key reset), without the type chooser.
    m_chaveCompra = 0;
    definirEstado(EstadoTela::Insercao);
    C_NrCompra->setText(QStringLiteral("?"));
    // A provisional supplier, replaced by the invoice's own in aplicarImportacao.
    C_Cod_Forn->setText(QStringLiteral("1"));
    C_NomeForn->setText(QStringLiteral("DIVERSOS"));
    m_doc.importadoXML = false;
    BtnImportar->setEnabled(false);
    m_doc.cabecalho.tipoRegistro = kTipoCompra;
    Ajusta_Tela_Tipo_Registro();
    if (!Formulario_Consulta_Registrado(kTelaDownload)) {
        importacaoIndisponivel();
        BtnCancelarClick();
        return;
    }
    const QString filial = C_Filial->currentText().left(3);
    const RespostaConsulta download = Abre_Consulta({ kTelaDownload, { { QStringLiteral("Filial"), filial } },
        { QStringLiteral("XMLSelecionado"), QStringLiteral("ArquivoXML"), QStringLiteral("Filial"),
            QStringLiteral("cbbC_Filial.ItemIndex"), QStringLiteral("edtChave") } });
    // An OK is not enough: the screen must also report a selected XML. A field missing from the
    // answer reads as false and cancels.
    if (download.resultado != ResultadoOK || !download.campos.value(QStringLiteral("XMLSelecionado")).toBool()) {
        BtnCancelarClick();
        return;
    }
    const QString arquivo = download.campos.value(QStringLiteral("ArquivoXML")).toString();
    // The file's branch goes to the document; the branch the user logged on stays his.
    const int indiceFilial = download.campos.value(QStringLiteral("cbbC_Filial.ItemIndex")).toInt();
    // A negative index or one past the list leaves both combos as they were.
    if (indiceFilial >= 0 && indiceFilial < C_Filial->count()) {
        C_Filial->setCurrentIndex(indiceFilial);
        cbFilialESTOQUE->setCurrentIndex(indiceFilial);
    }
    QString erro;
    // The file is read here once; the same bytes give the key below and go to the import screen as
    // TextoXML.
    const std::optional<QByteArray> bytes = Le_Arquivo_XML_Fornecedor(arquivo, erro);
    if (!bytes) {
        ExibeMsg(erro, QStringLiteral("IMPORTAÇÃO DE XML"), MsgErro);
        BtnCancelarClick();
        return;
    }
    // The key is the one the emitter signed (infNFe/@Id), never the file's name nor a typed one: a file that does not
    // read as a signed NF-e stops here.
    const LeituraNFeFornecedor leitura = Le_NFe_Fornecedor(*bytes);
    if (!leitura.nfe) {
        ExibeMsg(leitura.erro, QStringLiteral("IMPORTAÇÃO DE XML"), MsgErro);
        BtnCancelarClick();
        return;
    }
    const QString chave = leitura.nfe->chave;
    // Checked before the import screen opens, so no work is done there on an invoice that is
    // already in.
    if (Recusa_Se_Ja_Importada(chave)) {
        BtnCancelarClick();
        return;
    }
    if (!Formulario_Consulta_Registrado(kTelaImportacao)) {
        importacaoIndisponivel();
        BtnCancelarClick();
        return;
    }
    const RespostaConsulta importacao = Abre_Consulta({ kTelaImportacao,
        { { QStringLiteral("FilialCompra"), download.campos.value(QStringLiteral("Filial")) },
            { QStringLiteral("ArquivoXML"), arquivo }, { QStringLiteral("TextoXML"), *bytes },
            { QStringLiteral("ChaveNFe"), chave } },
        { QStringLiteral("Compra") } });
    const QVariant compra = importacao.campos.value(QStringLiteral("Compra"));
    // An answer without a CompraImportada counts as a cancellation, even when the result is OK.
    if (importacao.resultado != ResultadoOK || !compra.canConvert<CompraImportada>()) {
        // Abandoned: the new purchase goes with it.
        BtnCancelarClick();
        return;
    }
    aplicarImportacao(compra.value<CompraImportada>());
}

// Puts the imported invoice on the screen: header values go to the fields, items and instalments
// straight into m_doc, from which the two refreshes below show them.
void TF_Compras_novo::aplicarImportacao(const CompraImportada& importada)
{
    const CabecalhoCompra& c = importada.cabecalho;
    m_doc.importadoXML = true;
    C_Chave_NF_e->setText(c.chaveNFe);
    C_Cod_Forn->setText(c.codigoFornecedor);
    C_NomeForn->setText(c.nomeFornecedor);
    C_SerieDoc->setText(c.serieDoc);
    C_Obs->setText(c.obs);
    C_NumeroDoc->setText(c.numeroDoc);
    C_ModeloNF->setText(c.modeloNF);
    mostrarTotais(c.totais);
    m_doc.itens = importada.itens;
    m_doc.duplicatas = importada.duplicatas;
    {
        // The payables come from the invoice: the payment kind must not start its own default row.
        const QSignalBlocker bloqueio(C_TipoPag);
        // Only P moves the combo, to the same index mostrarDocumento gives it; another kind leaves
        // the selection as it stands.
        if (c.tipoPgto == QLatin1String("P"))
            C_TipoPag->setCurrentIndex(2);
    }
    C_TipoDoc->setCurrentIndex(0);
    atualizarItens();
    atualizarPagamentos();
    // The notices come last, when the imported document is already visible behind them.
    for (const QString& aviso : importada.avisos)
        ExibeMsg(aviso, QStringLiteral("IMPORTAÇÃO DE XML"), MsgInformacao);
}

// Turns a loaded order into a purchase in memory and opens it for editing; the user still has to
// save it.
void TF_Compras_novo::btnEfetivarOCClick()
{
    if (!btnEfetivarOC->isEnabled() || m_chaveCompra < 1)
        return;
    const QString titulo = QStringLiteral("EFETIVAR ORDEM DE COMPRA");
    if (ExibeMsg(
            QStringLiteral("Deseja realmente transformar esta ORDEM DE COMPRA em uma COMPRA?"), titulo, MsgPergunta)
        != RespSim)
        return;
    // The right to change purchases first: the order becomes a purchase only when the user may then save it,
    // and its type is written with that save (an order converted and abandoned stays an order).
    if (!Verifica_Acesso(QStringLiteral("CMP_EDIT"), true))
        return;
    // Set before entrarEmEdicao, which adjusts the screen to the record type.
    m_doc.cabecalho.tipoRegistro = kTipoCompra;
    // Also blocks a second conversion, since the handler returns when its button is disabled.
    btnEfetivarOC->setEnabled(false);
    entrarEmEdicao();
    // Changes the lines inside m_doc, so atualizarItens has to follow for the screen to show the
    // new values.
    Atualiza_Itens_Pelo_Cadastro(m_doc.itens);
    atualizarItens();
    ExibeMsg(QStringLiteral("Sua Ordem de Compra foi convertida para Compra Efetiva com sucesso. Agora você poderá "
                            "editar esta compra, e ao final da edição prossiga (F12) até a finalização da mesma para "
                            "que os saldo/valores dos produtos sejam efetivados. "),
        titulo, MsgInformacao);
}

// Lets the user open the panel while both branches are still equal, a case
// mostrarPainelFilialEstoque hides; a later call to it closes the panel again if they remain so.
void TF_Compras_novo::lbEscolherFilialEstoqueClick()
{
    if (!C_Filial->isEnabled() || pnFilialEstoque->isVisible() || !permiteEscolherFilialEstoque())
        return;
    pnFilialEstoque->show();
}

} // namespace pellurix::compras
