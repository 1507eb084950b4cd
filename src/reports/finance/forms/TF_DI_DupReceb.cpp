/*
 * Builds the receivables screen and sends its rows to a graphic layout, a text report or an
 * e-mail. The constructor creates the controls, links the dependent ones and fills in the starting
 * ranges. Both atualiza and modoTexto start with AtualizaTabDupRecebe, which queries into
 * linhasAtuais and reports whether there is anything to print; they then prepare the rows in their
 * own way. EnviarPorEmail goes through monta with a different heading prefix, held in
 * m_prefixoGrupos for that one call.
 */
#include "reports/finance/forms/TF_DI_DupReceb.h"

#include "email/forms/AberturaEmail.h"
#include "platform/Relogio.h"
#include "reports/finance/DuplicatasReceberTexto.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace pellurix::relatorios {
namespace {

using financeiro::novoBotao;
using financeiro::novoEdit;

DefinicaoSeletor seletorGrupoCliente()
{
    return financeiro::seletor("GR_CLI", "TF_Cons_GruposDeClientes", "TabGr_CliCons");
}

// The salesperson look-up: a cancelled one sends the user back to the code.
DefinicaoSeletor seletorVendedor()
{
    DefinicaoSeletor s = financeiro::seletor("FUNCIONA", "TF_Cons_Vendedor", "TabVendedores");
    // Replaces the standard look-up. A negative result means the user cancelled, and the code and
    // name already on the screen are then left as they were.
    s.consultaPropria = [](QLineEdit* codigo, QLineEdit* nome) {
        const int escolhido = Consulta_Vendedor(false);
        if (escolhido < 0) {
            codigo->setFocus();
            return;
        }
        codigo->setText(QString::number(escolhido));
        // The look-up returns only the code, so the name is read from FUNCIONA with the text just
        // set.
        nome->setText(MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo->text(), QStringLiteral("NOME")));
        // Shows the beginning of a name too long for the field; setText leaves the cursor at the
        // end.
        nome->setCursorPosition(0);
    };
    return s;
}

} // namespace

TF_DI_DupReceb::TF_DI_DupReceb(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_DupReceb"), QStringLiteral("Duplicatas - Boletas (F_DI_DupReceb)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , enviaRelatorioPorEmail(&Envia_Email_Relatorio)
{
    // As the index of C_Tipo and C_Listar is cast to an enum in filtro() and that of CB_Faturados
    // is passed on as a number, the order of these options must not change on its own.
    C_Tipo = new GrupoOpcoes(QStringLiteral("C_Tipo"), QStringLiteral(" Tipo "),
        { QStringLiteral("0&1 - À receber"), QStringLiteral("0&2 - Recebidas"), QStringLiteral("0&3 - Todas") }, this);
    C_Listar = new GrupoOpcoes(QStringLiteral("C_Listar"), QStringLiteral(" Listar "),
        { QStringLiteral("Por data de baixa"), QStringLiteral("Por vencimento"),
            QStringLiteral("Por período de entrada"), QStringLiteral("Duplicatas em atraso") },
        this);
    RG_NomeCliente = new GrupoOpcoes(QStringLiteral("RG_NomeCliente"), QStringLiteral(" Nome do Cliente "),
        { QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social") }, this);
    C_Opcoes = new GrupoOpcoes(QStringLiteral("C_Opcoes"), QStringLiteral(" Selecionar "),
        { QStringLiteral("&Todos os clientes"), QStringLiteral("&Apenas um cliente") }, this);
    L_Portador = new GrupoOpcoes(QStringLiteral("L_Portador"), QStringLiteral(" Portador "),
        { QStringLiteral("Todos os portadorers"), QStringLiteral("Apenas um portador") }, this);
    CB_Faturados = new GrupoOpcoes(QStringLiteral("CB_Faturados"), QStringLiteral("Listar documentos Faturados"),
        { QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não") }, this);
    RG_Ordem = new GrupoOpcoes(QStringLiteral("RG_Ordem"), QStringLiteral(" Ordem relatório "),
        { QStringLiteral("Nome cliente"), QStringLiteral("Número documento") }, this);
    filtros->addWidget(C_Tipo, 0, 0, 1, 2);
    filtros->addWidget(C_Listar, 0, 2, 1, 2);
    filtros->addWidget(RG_NomeCliente, 0, 4, 1, 2);
    filtros->addWidget(C_Opcoes, 1, 0, 1, 2);
    filtros->addWidget(L_Portador, 1, 2, 1, 2);
    filtros->addWidget(CB_Faturados, 1, 4, 1, 2);
    filtros->addWidget(RG_Ordem, 1, 6, 1, 2);

    C_DataIni = financeiro::novaData("C_DataIni", this, QStringLiteral("99/99/99;_"));
    C_DataFim = financeiro::novaData("C_DataFim", this, QStringLiteral("99/99/99;_"));
    filtros->addWidget(new QLabel(QStringLiteral("Data inicial"), this), 2, 0);
    filtros->addWidget(C_DataIni, 2, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Data final"), this), 2, 2);
    filtros->addWidget(C_DataFim, 2, 3);
    // Disabled dates are accepted as they are, so the overdue listing is not held up by dates it
    // does not offer.
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return !data->isEnabled() || Valida_Data(data->text(), false); });
    cbAgrupar = new QCheckBox(QStringLiteral("Agrupar por Clientes"), this);
    cbAgrupar->setObjectName(QStringLiteral("cbAgrupar"));
    filtros->addWidget(cbAgrupar, 2, 4, 1, 2);

    C_Codigo = novoEdit("C_Codigo", this);
    C_NomeCliente = novoEdit("C_NomeCliente", this);
    BtnFind = novoBotao("BtnFind", this);
    adicionaSeletor(3, 0, QStringLiteral("Cliente"), C_Codigo, C_NomeCliente, BtnFind,
        financeiro::seletor("CLIENTES", "TF_Cons_Clientes", "TabClientesCons", "CODIGO_CLIENTE"));
    C_Portador = novoEdit("C_Portador", this);
    C_NomePortador = novoEdit("C_NomePortador", this);
    B_FindBanco = novoBotao("B_FindBanco", this);
    adicionaSeletor(3, 4, QStringLiteral("Portador"), C_Portador, C_NomePortador, B_FindBanco,
        financeiro::seletor("BANCOS", "TF_Cons_Bancos", "TabBancosCons"));

    // Builds a start and end pair on one row and stores the new edits in the members through the
    // pointer references. Unlike its namesake in the payables screen it does not call
    // preencheFaixa, because the three ranges here get their starting values in different ways
    // further down.
    const auto faixa
        = [this](int linha, const QString& rotuloIni, const QString& rotuloFim, QLineEdit*& ini, const char* nomeIni,
              QLineEdit*& nomeEditIni, QLineEdit*& fim, const char* nomeFim, QLineEdit*& nomeEditFim,
              const char* botaoIni, const char* botaoFim, const DefinicaoSeletor& def) {
              ini = novoEdit(nomeIni, this);
              fim = novoEdit(nomeFim, this);
              ini->setMaxLength(7);
              fim->setMaxLength(7);
              nomeEditIni = novoEdit("", this);
              nomeEditFim = novoEdit("", this);
              // The name edit takes its object name from the code edit by dropping the leading
              // "C_": C_GrInicial gives C_NomeGrInicial. A code edit named without that
              // two-character prefix would get a mangled name.
              nomeEditIni->setObjectName(QStringLiteral("C_Nome") + ini->objectName().mid(2));
              nomeEditFim->setObjectName(QStringLiteral("C_Nome") + fim->objectName().mid(2));
              adicionaSeletor(linha, 0, rotuloIni, ini, nomeEditIni, novoBotao(botaoIni, this), def);
              adicionaSeletor(linha, 4, rotuloFim, fim, nomeEditFim, novoBotao(botaoFim, this), def);
          };
    faixa(4, QStringLiteral("Grupo de cliente inicial"), QStringLiteral("Grupo de cliente final"), C_GrInicial,
        "C_GrInicial", C_NomeGrInicial, C_GrFinal, "C_GrFinal", C_NomeGrFinal, "BtnGr", "BtnGrFim",
        seletorGrupoCliente());
    faixa(5, QStringLiteral("Vendedor inicial"), QStringLiteral("Vendedor final"), C_Vend_Ini, "C_Vend_Ini",
        C_NomeVend_Ini, C_Vend_Fin, "C_Vend_Fin", C_NomeVend_Fin, "BtnVendedorIni", "BtnVendedorFin",
        seletorVendedor());
    faixa(6, QStringLiteral("Filial inicial"), QStringLiteral("Filial final"), C_FilialIni, "C_FilialIni",
        C_NomeFilialIni, C_FilialFim, "C_FilialFim", C_NomeFilialFim, "SBFilialIni", "SB_FilialFim",
        financeiro::seletorFilial());
    // A blank final group means "up to the last".
    connect(C_GrFinal, &QLineEdit::editingFinished, this, [this] {
        // A field holding only blanks counts as empty. Setting the text from here does not raise
        // editingFinished again, so the handler cannot call itself.
        if (C_GrFinal->text().trimmed().isEmpty())
            C_GrFinal->setText(QStringLiteral("999999"));
    });

    // The kind of listing rules the type. By settlement date (0) it is fixed to "Recebidas", for
    // overdue documents (3) to "À receber" with the dates switched off; the other two listings
    // leave the user's choice open.
    C_Listar->aoEscolher = [this] {
        const int listar = C_Listar->indice();
        C_Tipo->setEnabled(listar == 1 || listar == 2);
        if (listar == 0)
            C_Tipo->escolhe(1);
        else if (listar == 3)
            C_Tipo->escolhe(0);
        Habilita_Datas(listar != 3);
        if (listar != 3)
            C_DataIni->setFocus();
    };
    // Going back to all clients empties the code as well as hiding it, so no earlier client
    // lingers unseen in the filter.
    C_Opcoes->aoEscolher = [this] {
        const bool um = C_Opcoes->indice() == 1;
        financeiro::mostraSeletor(C_Codigo, C_NomeCliente, BtnFind, um);
        C_Codigo->setEnabled(um);
        if (!um)
            C_Codigo->clear();
    };
    // Only the visibility changes here. A code typed earlier stays in the hidden field, and
    // filtro() passes it on together with apenasUmPortador.
    L_Portador->aoEscolher
        = [this] { financeiro::mostraSeletor(C_Portador, C_NomePortador, B_FindBanco, L_Portador->indice() == 1); };
    // Grouping needs the rows of one client next to each other, so the order is set to client name
    // and locked while the box is ticked. Unticking frees the choice but leaves it on client name.
    connect(cbAgrupar, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            RG_Ordem->escolhe(0);
        RG_Ordem->setEnabled(!marcado);
    });

    C_Tipo->escolhe(2);
    C_Listar->escolhe(1);
    const QDate hoje = plataforma::agora().date();
    // Two-digit years, to match the "99/99/99" mask of these fields; the payables screen uses four
    // digits. The period starts as the last 30 days.
    C_DataIni->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yy")));
    C_DataFim->setText(hoje.toString(QStringLiteral("dd/MM/yy")));
    C_Opcoes->escolhe(0);
    L_Portador->escolhe(0);
    preencheFaixa(C_GrInicial, C_NomeGrInicial, C_GrFinal, C_NomeGrFinal, seletorGrupoCliente());
    // The salesperson range cannot simply span FUNCIONA, which holds other employees too. It runs
    // from the lowest to the highest code marked VENDEDOR = "S": with codes 3, 8 and 15 of which
    // only 8 and 15 are marked, it starts as 8 to 15.
    const Condicao vendedores(QStringLiteral("and VENDEDOR = ?"), { QStringLiteral("S") });
    C_Vend_Ini->setText(MostraCampo_Min(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), vendedores));
    C_Vend_Fin->setText(MostraCampo_Max(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), vendedores));
    mostraNome(C_Vend_Ini, C_NomeVend_Ini, seletorVendedor());
    mostraNome(C_Vend_Fin, C_NomeVend_Fin, seletorVendedor());
    // Both ends start at the session's branch, so a wider range has to be asked for.
    C_FilialIni->setText(QString::number(sessao().iCodigoFilial));
    C_FilialFim->setText(QString::number(sessao().iCodigoFilial));
    mostraNome(C_FilialIni, C_NomeFilialIni, financeiro::seletorFilial());
    mostraNome(C_FilialFim, C_NomeFilialFim, financeiro::seletorFilial());

    listaLayouts(QStringLiteral("Duplicata_a_Receber"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
}

void TF_DI_DupReceb::Habilita_Datas(bool habilita)
{
    financeiro::habilitaDatas({ C_DataIni, C_DataFim }, habilita);
}

// Copies the codes and dates as typed and leaves the checking to Consulta_Receber. The choice
// between trade name and company name is not part of it, since it changes only the printed column
// and travels as a layout option in atualiza.
FiltroReceber TF_DI_DupReceb::filtro() const
{
    FiltroReceber f;
    f.tipo = static_cast<TipoReceber>(C_Tipo->indice());
    f.listar = static_cast<ListarReceber>(C_Listar->indice());
    f.dataInicial = C_DataIni->text();
    f.dataFinal = C_DataFim->text();
    f.apenasUmCliente = C_Opcoes->indice() == 1;
    f.cliente = C_Codigo->text();
    f.apenasUmPortador = L_Portador->indice() == 1;
    f.portador = C_Portador->text();
    f.grupoInicial = C_GrInicial->text();
    f.grupoFinal = C_GrFinal->text();
    f.filialInicial = C_FilialIni->text();
    f.filialFinal = C_FilialFim->text();
    f.vendedorInicial = C_Vend_Ini->text();
    f.vendedorFinal = C_Vend_Fin->text();
    // Passed as the bare index: 0 for all documents, 1 for invoiced, 2 for not invoiced.
    f.faturados = CB_Faturados->indice();
    f.agruparPorCliente = cbAgrupar->isChecked();
    f.ordemPorDocumento = RG_Ordem->indice() == 1;
    return f;
}

QString TF_DI_DupReceb::tituloGrupos(const QString& prefixo) const
{
    // The group names are always printed, the branches only when the first branch code is filled
    // in. Branches 1 and 3 add "   Filial de 1-" and the first name, then " até 3-" and the
    // second.
    QString titulo = prefixo + C_NomeGrInicial->text() + QStringLiteral(" até ") + C_NomeGrFinal->text();
    if (!C_FilialIni->text().trimmed().isEmpty())
        titulo += QStringLiteral("   Filial de ") + C_FilialIni->text() + QLatin1Char('-') + C_NomeFilialIni->text()
            + QStringLiteral(" até ") + C_FilialFim->text() + QLatin1Char('-') + C_NomeFilialFim->text();
    return titulo;
}

// True only when rows were loaded. False covers both a refused filter and an empty result; the
// user has had a message for the empty one here, so callers just stop.
bool TF_DI_DupReceb::AtualizaTabDupRecebe()
{
    const FiltroReceber f = filtro();
    const auto consulta = Consulta_Receber(f, plataforma::agora().date());
    // A refused filter leaves before the read, so the rows and subtitle of the previous run
    // survive and no audit record is written.
    if (!consulta)
        return false;
    linhasAtuais = Le_Linhas(*consulta);
    const bool achou = !linhasAtuais.vazia();
    // The subtitle is renewed only when there are rows; after an empty result it still describes
    // an earlier run.
    if (achou)
        m_subtitulo = Subtitulo_Receber(f);
    else
        ExibeMsg(QStringLiteral("Nada encontrado iniciando em ") + C_DataIni->text()
                + QStringLiteral(" e terminando em ") + C_DataFim->text(),
            QStringLiteral("ERRO DUPLICATAS / BOLETAS"), MsgErro);
    // Also when nothing was found; a failed audit line has its box and the output goes on.
    Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE DUPLICATAS A RECEBER"));
    return achou;
}

std::optional<DadosLayout> TF_DI_DupReceb::atualiza(SaidaRelatorio saida)
{
    if (!AtualizaTabDupRecebe())
        return std::nullopt;
    // Has to come after the rows are loaded and before the layout reads its NOSSO_NUMERO column.
    // It works on linhasAtuais itself, which the next query replaces.
    Preenche_Nosso_Numero(linhasAtuais);
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("ppLabel_SubTitulo"), m_subtitulo);
    // The prefix is a member and not a literal so that EnviarPorEmail can change the heading
    // without a separate path through this method.
    dados.rotulos.insert(QStringLiteral("Tit_Gr_Cliente"), tituloGrupos(m_prefixoGrupos));
    // The name choice and the grouping by client are the preview's; print and export keep the layout's own.
    if (saida == SaidaRelatorio::Visualizar) {
        // When these two are not sent, registraReceber falls back to NOME_FANTASIA and to groups
        // by due date.
        dados.opcoes.insert(QStringLiteral("razaoSocial"), RG_NomeCliente->indice() == 1);
        dados.opcoes.insert(QStringLiteral("agruparPorCliente"), cbAgrupar->isChecked());
    }
    return dados;
}

// The text report prints the stored bank-slip numbers: no order reference fills the blanks here.
void TF_DI_DupReceb::modoTexto()
{
    if (!AtualizaTabDupRecebe())
        return;
    CabecalhoReceberTexto c;
    // The branch number is padded to three digits, so branch 7 ends the heading with "-007".
    c.filial = Nome_Filial(sessao().iCodigoFilial) + QLatin1Char('-')
        + QStringLiteral("%1").arg(sessao().iCodigoFilial, 3, 10, QLatin1Char('0'));
    c.listar = static_cast<ListarReceber>(C_Listar->indice());
    c.dataInicial = C_DataIni->text();
    c.dataFinal = C_DataFim->text();
    c.grupoInicial = C_GrInicial->text();
    c.nomeGrupoInicial = C_NomeGrInicial->text();
    c.grupoFinal = C_GrFinal->text();
    c.nomeGrupoFinal = C_NomeGrFinal->text();
    // Asked only once rows are known to exist, so an empty report does not bother the user with
    // the question.
    c.separadorLinhas
        = ExibeMsg(QStringLiteral("Imprimir separador de linhas ?"), QStringLiteral("CONTAS A RECEBER"), MsgPergunta)
        == RespSim;
    RelatorioTexto texto = Compoe_Receber_Texto(linhasAtuais, c);
    saidaRelatorioTexto().visualizar(texto);
}

// The prefix must be changed before monta and put back straight after it, because atualiza reads
// it while the report is built. Restoring it ahead of the sending step means that a later preview
// gets the usual heading even if the sending is abandoned. The report is built as an export, so
// the screen's name and grouping options are not applied.
void TF_DI_DupReceb::EnviarPorEmail()
{
    m_prefixoGrupos = QStringLiteral("Seleção Grupo Cliente de ");
    const auto relatorio = monta(SaidaRelatorio::Exportar);
    m_prefixoGrupos = QStringLiteral(" Grupo Cliente de ");
    // Nothing is sent when the report could not be built or when no sender is set; the member
    // starts as Envia_Email_Relatorio and can be replaced.
    if (relatorio && enviaRelatorioPorEmail)
        enviaRelatorioPorEmail(*relatorio, QStringLiteral("Contas a receber - Duplicatas/Boletas/Acumulativo"));
}

bool TF_DI_DupReceb::teclasProprias(QKeyEvent* evento)
{
    // Only a plain F9 sends the e-mail. Shift+F9 and the other keys go on to the base class, which
    // must still be called for the shared shortcuts to work.
    if (evento->modifiers() == Qt::NoModifier && evento->key() == Qt::Key_F9) {
        EnviarPorEmail();
        return true;
    }
    return TelaRelatorio::teclasProprias(evento);
}

} // namespace pellurix::relatorios
