/*
 * Builds the filter dialog of the post-dated cheque report and turns its fields into the query
 * behind each output. The constructor lays out the option groups, the period and four code and
 * name pairs, and ties each pair to its look-up. On output, atualiza checks the dates and then the
 * codes, copies the fields into a FiltroCheqPre and leaves the rows found in linhasAtuais. It
 * returns the layout's labels, or nullopt at the first check that fails or when no row is found.
 * The two option groups pass on their index as an enum value, so caption order is part of the
 * filter.
 */
#include "reports/bank/forms/TF_DI_CheqPre.h"

#include "reports/frame/forms/CamposPeriodo.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

DefinicaoSeletor seletorFornecedorCheqPre()
{
    return financeiro::seletor("FORNECE", "TF_Cons_Fornece", "TabForneceCons");
}

// Unlike the supplier look-up, this one names its code field; the supplier look-up leaves that
// argument to the default of financeiro::seletor.
DefinicaoSeletor seletorClienteCheqPre()
{
    return financeiro::seletor("CLIENTES", "TF_Cons_Clientes", "TabClientesCons", "CODIGO_CLIENTE");
}

} // namespace

TF_DI_CheqPre::TF_DI_CheqPre(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_CheqPre"), QStringLiteral("Cheques pré-datados (F_DI_CheqPre)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    // The position is the value: atualiza casts the index to SituacaoCheque, so 0 is open, 1 is
    // settled and 2 is general. Captions may only be reordered together with that enum.
    C_Tipo = new GrupoOpcoes(QStringLiteral("C_Tipo"), QStringLiteral(" Tipo "),
        { QStringLiteral("0&1 - Cheques em aberto"), QStringLiteral("0&2 - Cheques baixados"),
            QStringLiteral("0&3 - Geral") },
        this);
    C_Tipo->escolhe(2);
    // The index is cast to DataCheqPre, in the order settlement, due, entry.
    C_Listar = new GrupoOpcoes(QStringLiteral("C_Listar"), QStringLiteral(" Seleção de intervalo"),
        { QStringLiteral("Por data de baixa"), QStringLiteral("Por vencimento"),
            QStringLiteral("Por período de entrada") },
        this);
    // The first choice is made before aoEscolher is assigned. The handler uses C_DataIni, which is
    // still null at this point.
    C_Listar->escolhe(1);
    // Only settled cheques have a settlement date.
    C_Listar->aoEscolher = [this] {
        // Settlement date (0) forces the situation to settled (1), and the next statement locks
        // the group. Going on to due date unlocks it again but does not bring back the earlier
        // situation: it stays at 1 until the user changes it.
        if (C_Listar->indice() == 0)
            C_Tipo->escolhe(1);
        C_Tipo->setEnabled(C_Listar->indice() != 0);
        C_DataIni->setFocus();
    };
    filtros->addWidget(C_Tipo, 0, 0, 1, 2);
    filtros->addWidget(C_Listar, 0, 2, 1, 2);
    const CamposPeriodo periodo = Cria_Campos_Periodo(
        this, QStringLiteral("dd/MM/yy"), [this](QWidget* w, std::function<bool()> v) { validarAoEnter(w, v); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, 0, 4, 1, 2);

    C_Fornec = financeiro::novoEdit("C_Fornec", this);
    C_FornecFinal = financeiro::novoEdit("C_FornecFinal", this);
    C_NomeFornec = financeiro::novoEdit("C_NomeFornec", this);
    C_NomeFornecFinal = financeiro::novoEdit("C_NomeFornecFinal", this);
    C_Cliente = financeiro::novoEdit("C_Cliente", this);
    C_ClienteFinal = financeiro::novoEdit("C_ClienteFinal", this);
    C_NomeCliente = financeiro::novoEdit("C_NomeCliente", this);
    C_NomeClienteFinal = financeiro::novoEdit("C_NomeClienteFinal", this);
    // One end of a code range: its caption, the object name of its button, the two edits and the
    // look-up that fills them.
    struct Faixa {
        const char* rotulo;
        const char* botao;
        QLineEdit* codigo;
        QLineEdit* nome;
        DefinicaoSeletor definicao;
    };
    const Faixa faixas[] = {
        { "Código inicial do fornec.", "BtnFornec", C_Fornec, C_NomeFornec, seletorFornecedorCheqPre() },
        { "Código final do fornec.", "BtnFornecFinal", C_FornecFinal, C_NomeFornecFinal, seletorFornecedorCheqPre() },
        { "Código inicial do Cliente", "SB_Cliente", C_Cliente, C_NomeCliente, seletorClienteCheqPre() },
        { "Código final do Cliente", "SBClienteFinal", C_ClienteFinal, C_NomeClienteFinal, seletorClienteCheqPre() },
    };
    // Row 0 holds the option groups and the period, so the four range ends take rows 1 to 4.
    int linha = 1;
    for (const Faixa& f : faixas) {
        auto* botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(QString::fromLatin1(f.botao));
        adicionaSeletor(linha++, 0, QString::fromUtf8(f.rotulo), f.codigo, f.nome, botao, f.definicao);
        // "0" asks for the look-up.
        connect(f.codigo, &QLineEdit::editingFinished, this, [codigo = f.codigo, nome = f.nome, d = f.definicao] {
            // The lambda keeps its own copies of the edits and the definition, because faixas is
            // gone by the time the signal fires. The text is trimmed first, so " 0 " opens the
            // look-up too, while "00" does not.
            if (codigo->text().trimmed() == QLatin1String("0"))
                abreConsulta(codigo, nome, d);
        });
    }
    preencheFaixa(C_Fornec, C_NomeFornec, C_FornecFinal, C_NomeFornecFinal, seletorFornecedorCheqPre());
    preencheFaixa(C_Cliente, C_NomeCliente, C_ClienteFinal, C_NomeClienteFinal, seletorClienteCheqPre());
    C_Ord_Nome = new QCheckBox(QStringLiteral("Ordenar por emitente"), this);
    C_Ord_Nome->setObjectName(QStringLiteral("C_Ord_Nome"));
    // After the loop linha is 5, which puts the check box just below the last range end.
    filtros->addWidget(C_Ord_Nome, linha, 0, 1, 2);
    listaLayouts(QStringLiteral("Cheques_PreDatados"));
    adicionaBotoes(QStringLiteral("&Visualizar - F8"), QStringLiteral("&Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("&Fechar - ESC"));
}

// Every output goes through the same steps, as the kind of output is not looked at. A nullopt
// means that there is nothing to send out.
std::optional<DadosLayout> TF_DI_CheqPre::atualiza(SaidaRelatorio)
{
    const QString titulo = QStringLiteral("ERRO INTERVALO DATA");
    const auto periodo = Confere_Periodo(C_DataIni->text(), C_DataFim->text(), titulo);
    if (!periodo)
        return std::nullopt;
    // The order decides which wrong code is reported first: clients before suppliers, and the
    // start before the end.
    const std::pair<QLineEdit*, const char*> codigos[] = { { C_Cliente, "Código inicial do Cliente" },
        { C_ClienteFinal, "Código final do Cliente" }, { C_Fornec, "Código inicial do fornec." },
        { C_FornecFinal, "Código final do fornec." } };
    for (const auto& [edit, rotulo] : codigos) {
        // A blank start code drops its range; any other code must be a whole number.
        const bool usado = edit == C_Cliente || edit == C_ClienteFinal ? !C_Cliente->text().trimmed().isEmpty()
                                                                      : !C_Fornec->text().trimmed().isEmpty();
        // The start code alone decides for both ends. With "10" and a blank end, the blank end is
        // checked as well; with a blank start and "abc" as the end, neither is checked.
        if (usado && !Confere_Codigo_Inteiro(edit->text().trimmed(), QString::fromUtf8(rotulo))) {
            edit->setFocus();
            return std::nullopt;
        }
    }
    FiltroCheqPre f;
    f.periodo = *periodo;
    f.data = static_cast<DataCheqPre>(C_Listar->indice());
    f.situacao = static_cast<SituacaoCheque>(C_Tipo->indice());
    f.clienteInicial = C_Cliente->text();
    f.clienteFinal = C_ClienteFinal->text();
    f.fornecedorInicial = C_Fornec->text();
    f.fornecedorFinal = C_FornecFinal->text();
    f.ordenarPorCliente = C_Ord_Nome->isChecked();
    // The rows are replaced before the test for none, so a search that finds nothing also drops
    // the rows of the previous one. m_subtitulo is only set further down and keeps its old text in
    // that case.
    linhasAtuais = Le_Linhas(Consulta_Cheq_Pre(f));
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nada encontrado iniciando em ") + C_DataIni->text()
                + QStringLiteral(" e terminando em ") + C_DataFim->text(),
            QStringLiteral("CHEQUES DEVOLVIDOS"), MsgErro);
        return std::nullopt;
    }
    m_subtitulo = Subtitulo_Cheq_Pre(f.data, f.situacao, C_DataIni->text(), C_DataFim->text());
    // The report still goes out when its audit line could not be written (the box has said so).
    Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE CHEQUES PRÉ-DATADOS"));
    DadosLayout dados;
    // Codes 1 and 9 with the names ALFA and ZETA give "1 - ALFA a 9 - ZETA". A range left blank
    // still yields the separators.
    const auto faixa = [](QLineEdit* a, QLineEdit* na, QLineEdit* b, QLineEdit* nb) {
        return a->text() + QStringLiteral(" - ") + na->text() + QStringLiteral(" a ") + b->text()
            + QStringLiteral(" - ") + nb->text();
    };
    dados.rotulos.insert(
        QStringLiteral("L_Cliente"), faixa(C_Cliente, C_NomeCliente, C_ClienteFinal, C_NomeClienteFinal));
    dados.rotulos.insert(
        QStringLiteral("L_Fornecedor"), faixa(C_Fornec, C_NomeFornec, C_FornecFinal, C_NomeFornecFinal));
    dados.rotulos.insert(QStringLiteral("ppLabel_SubTitulo"), m_subtitulo);
    return dados;
}

} // namespace pellurix::relatorios
