/*
 * Builds the client listing's filter screen, in a summary or a detailed style, and prepares its
 * rows and titles. Two option groups steer the rest: the style picks the layouts on offer, and the
 * filter scope enables either the client range or the group range and empties the other. On
 * output, atualiza snapshots the widgets through filtro, validates, runs the query into
 * linhasAtuais and returns labels and options. Keyboard shortcuts go through teclasProprias and
 * act on the same widgets as the mouse.
 */
#include "reports/listings/forms/TF_DI_Clientes.h"

#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

// Both must match the names used in registraClientes, since listaLayouts is given them to find the
// layouts of the chosen style.
const QString kPrefixoResumido = QStringLiteral("Listagem_Cadastro_Basico_Cliente");
const QString kPrefixoDetalhado = QStringLiteral("Listagem_Cadastro_Detalha_Cliente");

using financeiro::novoEdit;

// Names the code column explicitly because the client key is CODIGO_CLIENTE; seletorGrupo leaves
// that argument to its default.
DefinicaoSeletor seletorCliente()
{
    return financeiro::seletor("CLIENTES", "TF_Cons_Clientes", "TabClientesCons", "CODIGO_CLIENTE");
}

DefinicaoSeletor seletorGrupo()
{
    return financeiro::seletor("GR_CLI", "TF_Cons_GruposDeClientes", "TabGr_CliCons");
}

} // namespace

TF_DI_Clientes::TF_DI_Clientes(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_Clientes"), QStringLiteral("Listagem do cadastro de cliente"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    // The options are used by position throughout this class: index 0 is the summary and 1 the
    // detailed style. Reordering the captions would change what filtro, escolheEstilo and the
    // shortcuts select.
    RG_EstiloRelatorio = new GrupoOpcoes(QStringLiteral("RG_EstiloRelatorio"), QStringLiteral("&Estilo do Relatório"),
        { QStringLiteral("F3 - Resumido"), QStringLiteral("F4 - Detalhado") }, this);
    RG_Ordem = new GrupoOpcoes(QStringLiteral("RG_Ordem"), QStringLiteral(" Ordernar por "),
        { QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia") }, this);
    G_Razao_Fantasia = new GrupoOpcoes(QStringLiteral("G_Razao_Fantasia"),
        QStringLiteral("Razão Social / Nome Fantasia"),
        { QStringLiteral("Ctrl + F6 - Mostrar Razão Social"), QStringLiteral("Ctrl + F7 - Mostrar Nome de Fantasia") },
        this);
    // Index 0 filters by client group and 1 by client, which EscoFiltro tests as indice() == 1.
    RG_EscoFiltro = new GrupoOpcoes(QStringLiteral("RG_EscoFiltro"), QStringLiteral(" Opção de Filtro "),
        { QStringLiteral("Ctrl + G - Grupo de Cliente"), QStringLiteral("Ctrl + C - Cliente") }, this);
    RG_TipoEndereco = new GrupoOpcoes(QStringLiteral("RG_TipoEndereco"), QStringLiteral(" &Tipo de endereço "),
        { QStringLiteral("End. Entrega"), QStringLiteral("End. Cobrança") }, this);
    filtros->addWidget(RG_EstiloRelatorio, 0, 0, 1, 2);
    filtros->addWidget(RG_Ordem, 0, 2, 1, 2);
    filtros->addWidget(G_Razao_Fantasia, 0, 4, 1, 2);
    filtros->addWidget(RG_EscoFiltro, 1, 0, 1, 2);
    filtros->addWidget(RG_TipoEndereco, 1, 2, 1, 2);

    // The birthday range has day and month only, so its mask is shorter than the full dates of the
    // contact and purchase periods.
    C_DataIni = novoEdit("C_DataIni", this, QStringLiteral("99/99;_"));
    C_DataFim = novoEdit("C_DataFim", this, QStringLiteral("99/99;_"));
    filtros->addWidget(
        new QLabel(QStringLiteral("F5 - Intervalo data aniversário: Dia / mês inicial"), this), 2, 0, 1, 2);
    filtros->addWidget(C_DataIni, 2, 2);
    filtros->addWidget(new QLabel(QStringLiteral("Dia / mês final"), this), 2, 3);
    filtros->addWidget(C_DataFim, 2, 4);

    // Builds one optional period: a check box and two date edits that start disabled, as the box
    // starts unticked. The pointers are taken by reference because the lambda creates the widgets
    // and stores them in the members passed to it.
    const auto periodo = [this](int linha, QCheckBox*& caixa, const QString& legenda, QLineEdit*& ini,
                             const char* nomeIni, QLineEdit*& fim, const char* nomeFim) {
        caixa = new QCheckBox(legenda, this);
        ini = novoEdit(nomeIni, this, QStringLiteral("99/99/9999;_"));
        fim = novoEdit(nomeFim, this, QStringLiteral("99/99/9999;_"));
        filtros->addWidget(caixa, linha, 0, 1, 2);
        filtros->addWidget(ini, linha, 2);
        filtros->addWidget(fim, linha, 4);
        ini->setEnabled(false);
        fim->setEnabled(false);
        // Captures the two edit pointers by value, because the signal fires long after the
        // reference parameters of the enclosing lambda have gone.
        connect(caixa, &QCheckBox::toggled, this, [ini, fim](bool marcado) {
            ini->setEnabled(marcado);
            fim->setEnabled(marcado);
            if (marcado)
                ini->setFocus();
            else {
                // Emptying the dates on untick keeps a hidden leftover period out of the next
                // filter, and ticking the box again starts from blank edits.
                ini->clear();
                fim->clear();
            }
        });
    };
    periodo(3, CbContato, QStringLiteral("Ctrl + F9: Apenas os clientes que não houve contato"), C_Contato, "C_Contato",
        C_ContatoFinal, "C_ContatoFinal");
    periodo(4, CbCompra, QStringLiteral("Ctrl + F8: Apenas os clientes que não compraram"), C_Compra, "C_Compra",
        C_CompraFinal, "C_CompraFinal");
    // Named here because the helper receives object names for the edits only.
    CbContato->setObjectName(QStringLiteral("CbContato"));
    CbCompra->setObjectName(QStringLiteral("CbCompra"));

    C_Ini = novoEdit("C_Ini", this);
    C_Fim = novoEdit("C_Fim", this);
    C_NomeCliente = novoEdit("C_NomeCliente", this);
    C_NomeClienteFinal = novoEdit("C_NomeClienteFinal", this);
    C_GrupoCli = novoEdit("C_GrupoCli", this);
    C_GrupoCliFin = novoEdit("C_GrupoCliFin", this);
    C_NomeGrupoCli = novoEdit("C_NomeGrupoCli", this);
    C_NomeGrupoCliFin = novoEdit("C_NomeGrupoCliFin", this);
    auto* btnFind = new QPushButton(QStringLiteral("..."), this);
    auto* btnFindFim = new QPushButton(QStringLiteral("..."), this);
    auto* btnGrupo = new QPushButton(QStringLiteral("..."), this);
    auto* btnGrupoFin = new QPushButton(QStringLiteral("..."), this);
    adicionaSeletor(5, 0, QStringLiteral("Código inicial do cliente"), C_Ini, C_NomeCliente, btnFind, seletorCliente());
    adicionaSeletor(
        5, 4, QStringLiteral("Código final do cliente"), C_Fim, C_NomeClienteFinal, btnFindFim, seletorCliente());
    adicionaSeletor(
        6, 0, QStringLiteral("Cód. inicial grupo de cliente"), C_GrupoCli, C_NomeGrupoCli, btnGrupo, seletorGrupo());
    adicionaSeletor(6, 4, QStringLiteral("Cód. final grupo de cliente"), C_GrupoCliFin, C_NomeGrupoCliFin, btnGrupoFin,
        seletorGrupo());
    // The lists include the search buttons, so a disabled range cannot be filled through its
    // lookup either. They have to be complete before EscoFiltro first runs at the end of the
    // constructor.
    m_controlesCliente = { C_Ini, C_Fim, C_NomeCliente, C_NomeClienteFinal, btnFind, btnFindFim };
    m_controlesGrupo = { C_GrupoCli, C_GrupoCliFin, C_NomeGrupoCli, C_NomeGrupoCliFin, btnGrupo, btnGrupoFin };

    adicionaBotoes(QStringLiteral("&Visualizar - F8"), QStringLiteral("&Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("&Fechar - ESC"));
    // The callbacks serve later choices; the two direct calls that follow bring the screen into
    // the state matching the initial options.
    RG_EstiloRelatorio->aoEscolher = [this] { escolheEstilo(); };
    RG_EscoFiltro->aoEscolher = [this] { EscoFiltro(); };
    escolheEstilo();
    EscoFiltro();
}

// Refreshes the offered layouts for the style and enables the address type for the detailed one
// alone.
void TF_DI_Clientes::escolheEstilo()
{
    const bool detalhado = RG_EstiloRelatorio->indice() == 1;
    listaLayouts(detalhado ? kPrefixoDetalhado : kPrefixoResumido);
    RG_TipoEndereco->setEnabled(detalhado);
}

// Keeps one range active at a time. The inactive side is disabled and emptied, the active one is
// filled again from the table, so going back and forth discards codes typed earlier.
void TF_DI_Clientes::EscoFiltro()
{
    const bool cliente = RG_EscoFiltro->indice() == 1;
    for (QWidget* w : m_controlesCliente)
        w->setEnabled(cliente);
    for (QWidget* w : m_controlesGrupo)
        w->setEnabled(!cliente);
    // Just the line edits are listed, as the buttons in the control lists have no text to clear.
    // Leaving the old codes in would send both ranges in the filter and mislead the group test in
    // atualiza.
    for (QLineEdit* e : cliente ? QList<QLineEdit*> { C_GrupoCli, C_GrupoCliFin, C_NomeGrupoCli, C_NomeGrupoCliFin }
                                : QList<QLineEdit*> { C_Ini, C_Fim, C_NomeCliente, C_NomeClienteFinal })
        e->clear();
    if (cliente) {
        // Runs after the controls are enabled, so the focus set next lands on an edit that can
        // take it.
        preencheFaixa(C_Ini, C_NomeCliente, C_Fim, C_NomeClienteFinal, seletorCliente());
        C_Ini->setFocus();
    } else {
        preencheFaixa(C_GrupoCli, C_NomeGrupoCli, C_GrupoCliFin, C_NomeGrupoCliFin, seletorGrupo());
        C_GrupoCli->setFocus();
    }
}

// A plain snapshot with no checks. The choice between company and fantasy name is absent because
// it alters only the printed column, and atualiza passes it to the layout as an option.
FiltroClientes TF_DI_Clientes::filtro() const
{
    FiltroClientes f;
    f.detalhado = RG_EstiloRelatorio->indice() == 1;
    f.ordem = RG_Ordem->indice();
    f.enderecoCobranca = RG_TipoEndereco->indice() == 1;
    f.aniversarioInicial = C_DataIni->text();
    f.aniversarioFinal = C_DataFim->text();
    f.clienteInicial = C_Ini->text();
    f.clienteFinal = C_Fim->text();
    f.grupoInicial = C_GrupoCli->text();
    f.grupoFinal = C_GrupoCliFin->text();
    f.semCompra = CbCompra->isChecked();
    f.compraInicial = C_Compra->text();
    f.compraFinal = C_CompraFinal->text();
    f.contato = CbContato->isChecked();
    f.contatoInicial = C_Contato->text();
    f.contatoFinal = C_ContatoFinal->text();
    return f;
}

// For purchases, contacts and birthdays there is just the opening edit to go to, whichever end was
// at fault. Having no default lets a compiler warn when a new CampoClientes value is not handled.
void TF_DI_Clientes::focaCampo(CampoClientes campo)
{
    switch (campo) {
    case CampoClientes::ClienteInicial:
        C_Ini->setFocus();
        break;
    case CampoClientes::ClienteFinal:
        C_Fim->setFocus();
        break;
    case CampoClientes::GrupoInicial:
        C_GrupoCli->setFocus();
        break;
    case CampoClientes::GrupoFinal:
        C_GrupoCliFin->setFocus();
        break;
    case CampoClientes::CompraInicial:
        C_Compra->setFocus();
        break;
    case CampoClientes::ContatoInicial:
        C_Contato->setFocus();
        break;
    case CampoClientes::AniversarioInicial:
        C_DataIni->setFocus();
        break;
    case CampoClientes::Nenhum:
        break;
    }
}

std::optional<DadosLayout> TF_DI_Clientes::atualiza(SaidaRelatorio saida)
{
    const FiltroClientes f = filtro();
    CampoClientes foco = CampoClientes::Nenhum;
    // The print button goes without the pair checks.
    if (saida != SaidaRelatorio::Imprimir && !Confere_Pares_Clientes(f, &foco)) {
        focaCampo(foco);
        return std::nullopt;
    }
    // Runs for every kind of output and can refuse by itself, so the focus is handled here again
    // even when the pair checks were passed or left out.
    const auto consulta = Consulta_Clientes(f, &foco);
    if (!consulta) {
        focaCampo(foco);
        return std::nullopt;
    }
    // Assigned only after the query is accepted, so a refusal leaves the earlier rows untouched.
    linhasAtuais = Le_Linhas(*consulta);
    // An empty listing is still output, after the box.
    if (linhasAtuais.vazia())
        ExibeMsg(QStringLiteral("Nenhum cliente foi encontrado."),
            f.detalhado ? QStringLiteral("ERRO LISTAR CLIENTES") : QStringLiteral("LISTAR CLIENTES"), MsgErro);
    DadosLayout dados;
    // Read under this same key by nomeCliente and tituloNomeCliente, so the column and its heading
    // switch together. Index 1 is the fantasy name.
    dados.opcoes.insert(QStringLiteral("fantasia"), G_Razao_Fantasia->indice() == 1);
    if (saida == SaidaRelatorio::Imprimir) {
        dados.rotulos.insert(QStringLiteral("C_Titulo"),
            QStringLiteral("Periodo : ") + C_Ini->text() + QStringLiteral(" á ") + C_Fim->text());
        return dados;
    }
    // EscoFiltro empties the group edits when filtering by client, so a filled initial group tells
    // that the group range is in use. The names for the title are then taken from that same range.
    const bool porGrupo = !f.grupoInicial.trimmed().isEmpty();
    dados.rotulos = Titulos_Clientes(f, porGrupo ? C_NomeGrupoCli->text() : C_NomeCliente->text(),
        porGrupo ? C_NomeGrupoCliFin->text() : C_NomeClienteFinal->text());
    return dados;
}

// Returns true for a key handled here and passes the rest to TelaRelatorio.
bool TF_DI_Clientes::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    // Compares the whole modifier set, so Ctrl+Shift+F6 matches neither branch. It also separates
    // Ctrl+F8, which toggles the purchase period, from plain F8, which goes on to the base class.
    if (evento->modifiers() == Qt::ControlModifier) {
        switch (tecla) {
        // The letters shown in the options are the other way round; the keys are what the users learnt.
        case Qt::Key_C:
            RG_EscoFiltro->escolhe(0);
            return true;
        case Qt::Key_G:
            RG_EscoFiltro->escolhe(1);
            return true;
        case Qt::Key_F6:
            // The choice changes only in the summary style. In the detailed one the key is still
            // consumed, so it does not reach the base class.
            if (RG_EstiloRelatorio->indice() == 0)
                G_Razao_Fantasia->escolhe(0);
            return true;
        case Qt::Key_F7:
            if (RG_EstiloRelatorio->indice() == 0)
                G_Razao_Fantasia->escolhe(1);
            return true;
        case Qt::Key_F8:
            // Toggling emits the signal connected in the constructor, so the shortcut enables or
            // empties the dates just as a click does.
            CbCompra->toggle();
            return true;
        case Qt::Key_F9:
            CbContato->toggle();
            return true;
        default:
            break;
        }
    } else if (evento->modifiers() == Qt::NoModifier) {
        switch (tecla) {
        case Qt::Key_F3:
            RG_EstiloRelatorio->escolhe(0);
            return true;
        case Qt::Key_F4:
            RG_EstiloRelatorio->escolhe(1);
            return true;
        case Qt::Key_F5:
            C_DataIni->setFocus();
            return true;
        default:
            break;
        }
    }
    return TelaRelatorio::teclasProprias(evento);
}

} // namespace pellurix::relatorios
