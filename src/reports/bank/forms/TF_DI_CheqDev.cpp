/*
 * Dialog that gathers the filters of the returned cheques report and reads its rows. The
 * constructor builds the fields, fills the client range with the lowest and highest codes and
 * offers the layouts listed under "Cheques_Devolvidos". The search buttons pass the chosen client
 * to Escolhe_Cliente, which writes what the current selection mode calls for. When a report is
 * asked for, atualiza checks the fields, loads linhasAtuais, records the emission and returns the
 * layout's labels; an empty result means there is nothing to emit.
 */
#include "reports/bank/forms/TF_DI_CheqDev.h"

#include "reports/frame/forms/CamposPeriodo.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {

TF_DI_CheqDev::TF_DI_CheqDev(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_CheqDev"), QStringLiteral("Cheques devolvidos (F_DI_CheqDev)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    const CamposPeriodo periodo = Cria_Campos_Periodo(
        this, QStringLiteral("dd/MM/yy"), [this](QWidget* w, std::function<bool()> v) { validarAoEnter(w, v); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, 0, 0, 1, 4);
    C_Tipo = new GrupoOpcoes(QStringLiteral("C_Tipo"), QStringLiteral(" Tipo "),
        { QStringLiteral("0&1 - Cheques em aberto"), QStringLiteral("0&2 - Cheques quitados"),
            QStringLiteral("0&3 - Geral") },
        this);
    C_Tipo->escolhe(2);
    C_Listar = new GrupoOpcoes(QStringLiteral("C_Listar"), QStringLiteral(" Listar "),
        { QStringLiteral("Por &CNPJ - CPF"), QStringLiteral("&Por cliente (Código)"), QStringLiteral("&Geral") },
        this);
    C_Listar->escolhe(2);
    filtros->addWidget(C_Tipo, 1, 0, 1, 2);
    filtros->addWidget(C_Listar, 1, 2, 1, 2);

    C_Cliente = financeiro::novoEdit("C_Cliente", this);
    C_ClienteFinal = financeiro::novoEdit("C_ClienteFinal", this);
    C_NomeCliente = financeiro::novoEdit("C_NomeCliente", this);
    C_NomeClienteFinal = financeiro::novoEdit("C_NomeClienteFinal", this);
    const std::tuple<const char*, const char*, QLineEdit*, QLineEdit*> faixas[] = {
        { "Código inicial do cliente", "BtnCliente", C_Cliente, C_NomeCliente },
        { "Código final do cliente", "BtnClienteFinal", C_ClienteFinal, C_NomeClienteFinal },
    };
    // Rows 0 and 1 hold the period and the option groups. The two client rows take 2 and 3, which
    // leaves linha at 4 for the check box.
    int linha = 2;
    for (const auto& [rotulo, nomeBotao, codigo, nome] : faixas) {
        auto* botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(QString::fromLatin1(nomeBotao));
        // The button and the name take no focus, so Tab goes from one code field to the next.
        botao->setFocusPolicy(Qt::NoFocus);
        nome->setReadOnly(true);
        nome->setFocusPolicy(Qt::NoFocus);
        filtros->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        filtros->addWidget(codigo, linha, 1);
        filtros->addWidget(nome, linha, 2);
        filtros->addWidget(botao, linha, 3);
        ++linha;
        // The two field pointers are captured by value, since the loop's names no longer exist
        // when the button is clicked.
        connect(botao, &QPushButton::clicked, this, [this, codigo, nome] {
            const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Clientes"), {},
                { QStringLiteral("TabClientesConsCODIGO_CLIENTE") } });
            if (r.resultado == ResultadoOK)
                Escolhe_Cliente(codigo, nome, r.campos.value(QStringLiteral("TabClientesConsCODIGO_CLIENTE")).toInt());
        });
    }
    C_Cliente->setText(MostraCampo_Min(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE")).trimmed());
    C_ClienteFinal->setText(MostraCampo_Max(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE")).trimmed());
    // Shows the names of the two clients just proposed. The name fields are for display; atualiza
    // doesn't read them.
    for (const auto& [codigo, nome] : { std::pair { C_Cliente, C_NomeCliente }, std::pair { C_ClienteFinal, C_NomeClienteFinal } })
        nome->setText(MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), codigo->text(),
            QStringLiteral("NOME")).trimmed());
    C_Ord_Nome = new QCheckBox(QStringLiteral("Ordem por nome"), this);
    C_Ord_Nome->setObjectName(QStringLiteral("C_Ord_Nome"));
    C_Ord_Nome->setChecked(true);
    filtros->addWidget(C_Ord_Nome, linha, 0, 1, 2);
    listaLayouts(QStringLiteral("Cheques_Devolvidos"));
    adicionaBotoes(QStringLiteral("Visualizar - F8"), QStringLiteral("Imprimir - F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar - ESC"));
}

// Reads the client again by code, because the search returns just the code while the field may
// need the document. Index 0 writes the CPF or CNPJ and index 1 the code; under Geral the code
// field is left as it is and only the name changes.
void TF_DI_CheqDev::Escolhe_Cliente(QLineEdit* codigo, QLineEdit* nome, int codigoCliente)
{
    const LinhasRelatorio cliente = Le_Linhas(
        { QStringLiteral("select CGC_CPF, NOME from CLIENTES where CODIGO_CLIENTE = ?"), { codigoCliente } });
    if (C_Listar->indice() == 0)
        codigo->setText(cliente.texto(0, QStringLiteral("CGC_CPF")));
    else if (C_Listar->indice() == 1)
        codigo->setText(QString::number(codigoCliente));
    nome->setText(cliente.texto(0, QStringLiteral("NOME")));
}

// The output kind is not used, so the checks, the query and the audit are the same for every
// output.
std::optional<DadosLayout> TF_DI_CheqDev::atualiza(SaidaRelatorio)
{
    const QDate inicial = Valor_Data_SQL(C_DataIni->text()).toDate();
    const QDate final = Valor_Data_SQL(C_DataFim->text()).toDate();
    // A date that can't be read ends the emission here, before any query.
    if (!inicial.isValid() || !final.isValid())
        return std::nullopt;
    FiltroCheqDev f;
    f.periodo = { inicial, final };
    f.situacao = static_cast<SituacaoCheque>(C_Tipo->indice());
    f.selecao = static_cast<SelecaoClienteDev>(C_Listar->indice());
    f.inicial = C_Cliente->text();
    f.final = C_ClienteFinal->text();
    f.ordenarPorEmitente = C_Ord_Nome->isChecked();
    // Client codes are whole numbers; documents are compared as the texts they are.
    if (f.selecao == SelecaoClienteDev::Codigo) {
        // Checked only in code mode, since a document may hold punctuation. On failure the focus
        // goes to the field at fault and nothing is read.
        if (!Confere_Codigo_Inteiro(f.inicial.trimmed(), QStringLiteral("Código inicial do cliente"))) {
            C_Cliente->setFocus();
            return std::nullopt;
        }
        if (!Confere_Codigo_Inteiro(f.final.trimmed(), QStringLiteral("Código final do cliente"))) {
            C_ClienteFinal->setFocus();
            return std::nullopt;
        }
    }
    // Replaces the rows of the previous emission even when nothing is found, so old rows don't
    // remain after an empty search.
    linhasAtuais = Le_Linhas(Consulta_Cheq_Dev(f));
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum cheque foi encontrado."), QStringLiteral("CHEQUES DEVOLVIDOS"), MsgErro);
        return std::nullopt;
    }
    // Comes after the empty check, so a search without cheques is not recorded as an emission. If
    // the audit fails, no report is produced.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE CHEQUES DEVOLVIDOS")))
        return std::nullopt;
    DadosLayout dados;
    // Uses the dates as typed, not the converted ones. The situation goes along because the
    // wording of the period depends on it.
    dados.rotulos.insert(QStringLiteral("C_Periodo"), Periodo_Cheq_Dev(f.situacao, C_DataIni->text(), C_DataFim->text()));
    return dados;
}

} // namespace pellurix::relatorios
