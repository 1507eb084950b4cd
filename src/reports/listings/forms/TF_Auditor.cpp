/*
 * Builds the audit report's filter screen and turns its widgets into a report request. The
 * constructor creates the widgets and presets the user range and the session's branch. On output,
 * atualiza takes a snapshot through filtro, has Consulta_Auditoria validate it and build the
 * query, reads the rows into linhasAtuais, records the issue and returns the labels and options
 * for the layout. An empty result at any of those steps stops the output.
 */
#include "reports/listings/forms/TF_Auditor.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "shared/core/Sessao.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

using financeiro::novoEdit;
using financeiro::seletorFilial;

// A date edit's text as the period line shows it: an untouched edit as its empty mask.
QString textoData(const QLineEdit* data)
{
    // An untouched masked edit still returns its slashes, so they are removed before testing for
    // blank; the removal works on a copy and leaves the edit alone. A half-typed date such as 12//
    // is not blank and is returned as typed.
    return data->text().remove(QLatin1Char('/')).trimmed().isEmpty() ? QStringLiteral("  /  /    ") : data->text();
}

// Has the same wording as the C_Periodo label in Titulos_Auditoria, so the e-mail description and
// the printed period read alike.
QString periodo(const QLineEdit* inicial, const QLineEdit* final)
{
    return QStringLiteral("Periodo : ") + textoData(inicial) + QStringLiteral(" á ") + textoData(final);
}

} // namespace

TF_Auditor::TF_Auditor(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_Auditor"), QStringLiteral("Auditoria dos acessos no sistema (F_Auditor)"),
        QStringLiteral("CADASTRO"), pai)
{
    teclasDeSaida = false;
    f6Exporta = true;
    confereImpressoraInstalada = false;
    C_Tipo = new QListWidget(this);
    C_Tipo->setObjectName(QStringLiteral("C_Tipo"));
    // filtro reads these entries by row number, so their order is a contract: rows 0 to 3 are the
    // single kinds and row 4 is all of them.
    for (const QString& item : { QStringLiteral("Exclusão"), QStringLiteral("Alteração"), QStringLiteral("Inclusão"),
             QStringLiteral("Consulta / Relatórios"), QStringLiteral("Todos os acessos") }) {
        auto* linha = new QListWidgetItem(item, C_Tipo);
        linha->setFlags(linha->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the check box only once an item has a check state, so even the unticked ones
        // set it explicitly.
        linha->setCheckState(Qt::Unchecked);
    }
    C_Tipo->item(4)->setCheckState(Qt::Checked);
    C_Tipo->setMinimumWidth(190);
    filtros->addWidget(new QLabel(QStringLiteral("Tipo de acesso"), this), 0, 0);
    // Spans rows 1 to 4 of columns 0 and 1, beside the four user and branch selectors that occupy
    // the same rows from column 2.
    filtros->addWidget(C_Tipo, 1, 0, 4, 2);

    auto* intervalo = new QGroupBox(QStringLiteral(" Intervalo "), this);
    auto* grade = new QGridLayout(intervalo);
    C_DataIni = novoEdit("C_DataIni", intervalo, QStringLiteral("99/99/9999;_"));
    C_DataFim = novoEdit("C_DataFim", intervalo, QStringLiteral("99/99/9999;_"));
    grade->addWidget(new QLabel(QStringLiteral("Data inicial"), intervalo), 0, 0);
    grade->addWidget(C_DataIni, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), intervalo), 0, 2);
    grade->addWidget(C_DataFim, 0, 3);
    filtros->addWidget(intervalo, 0, 2, 1, 6);
    // The lambda copies the pointer, so each edit validates its own text even after the loop has
    // ended.
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return Valida_Data(data->text(), false); });

    C_Usuario = novoEdit("C_Usuario", this);
    C_UsuarioFinal = novoEdit("C_UsuarioFinal", this);
    C_NomeUsuario = novoEdit("C_NomeUsuario", this);
    C_NomeUsuarioFinal = novoEdit("C_NomeUsuarioFinal", this);
    auto* btnUsuario = new QPushButton(QStringLiteral("F4"), this);
    btnUsuario->setObjectName(QStringLiteral("BtnUsuario"));
    auto* btnUsuarioFinal = new QPushButton(QStringLiteral("F5"), this);
    btnUsuarioFinal->setObjectName(QStringLiteral("BtnUsuarioFinal"));
    // Each selector ties together a code edit, its name edit and a search button; both ends of the
    // user range use the same lookup definition.
    adicionaSeletor(
        1, 2, QStringLiteral("Código inicial do Usuário"), C_Usuario, C_NomeUsuario, btnUsuario, financeiro::seletorFuncionario());
    adicionaSeletor(2, 2, QStringLiteral("Código final do Usuário"), C_UsuarioFinal, C_NomeUsuarioFinal,
        btnUsuarioFinal, financeiro::seletorFuncionario());
    C_FilialIni = novoEdit("C_FilialIni", this);
    C_FilialFin = novoEdit("C_FilialFin", this);
    C_NomeFilialIni = novoEdit("C_NomeFilialIni", this);
    C_NomeFilialFin = novoEdit("C_NomeFilialFin", this);
    auto* btnFilialIni = new QPushButton(QStringLiteral("F6"), this);
    btnFilialIni->setObjectName(QStringLiteral("BtnFilialini"));
    auto* btnFilialFin = new QPushButton(QStringLiteral("F7"), this);
    btnFilialFin->setObjectName(QStringLiteral("BtnFilialFin"));
    adicionaSeletor(
        3, 2, QStringLiteral("Código inicial filial"), C_FilialIni, C_NomeFilialIni, btnFilialIni, seletorFilial());
    adicionaSeletor(
        4, 2, QStringLiteral("Código final filial"), C_FilialFin, C_NomeFilialFin, btnFilialFin, seletorFilial());

    auto* texto = new QGroupBox(QStringLiteral("Texto para pesquisa"), this);
    auto* colunaTexto = new QGridLayout(texto);
    colunaTexto->addWidget(
        new QLabel(QStringLiteral("Opcionalmente, para detalhar mais ainda sua pesquisa, digite abaixo um texto\n"
                                  "para que o sistema mostre apenas os resultados que contenham o texto digitado.\n"
                                  "Ex: ao digitar o texto 000000039.65 que é um código de produto, será mostrado\n"
                                  "neste relatório, todos os registros (ocorrências) que envolvam este produto. \n"
                                  "Faça sua própria experiência, digitando por exemplo o número de um pedido de \n"
                                  "venda ou parte do nome de um produto ou de um cliente ou parte de outra\n"
                                  "informação qualquer.  OBS: Ao utilizar este campo, preferencialmente não utilize \n"
                                  "o intervalo de datas deixando-o em branco."),
            texto),
        0, 0);
    C_String_LIKE = novoEdit("C_String_LIKE", texto);
    colunaTexto->addWidget(C_String_LIKE, 1, 0);
    filtros->addWidget(texto, 5, 0, 1, 8);
    cbUsuario = new QCheckBox(QStringLiteral("Agrupar por Usuário"), this);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    filtros->addWidget(cbUsuario, 6, 0, 1, 2);

    // Fills both ends of the user range at the start, since a blank end would be refused by
    // Consulta_Auditoria.
    preencheFaixa(C_Usuario, C_NomeUsuario, C_UsuarioFinal, C_NomeUsuarioFinal, financeiro::seletorFuncionario());
    // Both ends start at the session's branch, so an unchanged screen reports that branch alone.
    // Clearing both widens the report to all branches.
    C_FilialIni->setText(QString::number(sessao().iCodigoFilial));
    C_FilialFin->setText(QString::number(sessao().iCodigoFilial));
    // The names are looked up after the codes are in place, because these edits are filled by code
    // and not by the user.
    mostraNome(C_FilialIni, C_NomeFilialIni, seletorFilial());
    mostraNome(C_FilialFin, C_NomeFilialFin, seletorFilial());
    // Must be the very name under which registraAuditoria registers the layout.
    listaLayouts(QStringLiteral("Auditoria_geral"));
    adicionaBotoes(QStringLiteral("&Visualizar - F8"), QStringLiteral("&Imprimir F12"), QStringLiteral("Email - F6"),
        QString(), QStringLiteral("&Fechar - ESC"));
    BT_ModoGrafico->setObjectName(QStringLiteral("BtnImprimir"));
}

// Copies the texts as typed, with no trimming or checking, which is left to Consulta_Auditoria.
// The dates go through textoData, so a blank period prints as an empty mask in the title and adds
// no condition to the query.
FiltroAuditoria TF_Auditor::filtro() const
{
    const auto marcado = [this](int linha) { return C_Tipo->item(linha)->checkState() == Qt::Checked; };
    FiltroAuditoria f;
    f.exclusao = marcado(0);
    f.alteracao = marcado(1);
    f.inclusao = marcado(2);
    f.consulta = marcado(3);
    f.todos = marcado(4);
    f.dataInicial = textoData(C_DataIni);
    f.dataFinal = textoData(C_DataFim);
    f.usuarioInicial = C_Usuario->text();
    f.usuarioFinal = C_UsuarioFinal->text();
    f.filialInicial = C_FilialIni->text();
    f.filialFinal = C_FilialFin->text();
    f.texto = C_String_LIKE->text();
    f.agruparPorUsuario = cbUsuario->isChecked();
    return f;
}

std::optional<DadosLayout> TF_Auditor::atualiza(SaidaRelatorio)
{
    const FiltroAuditoria f = filtro();
    CampoAuditoria foco = CampoAuditoria::Nenhum;
    const auto consulta = Consulta_Auditoria(f, &foco);
    if (!consulta) {
        // Indexed by the value of CampoAuditoria, so it must follow the enum's order: FilialFinal
        // is 5 and gives C_FilialFin. Slot 0 stands for Nenhum and moves no focus.
        QWidget* campos[] = { nullptr, C_Tipo, C_Usuario, C_UsuarioFinal, C_FilialIni, C_FilialFin };
        if (QWidget* w = campos[static_cast<int>(foco)])
            w->setFocus();
        return std::nullopt;
    }
    // Replaced only after the filter is accepted, so a refused filter leaves the rows of the
    // previous run in place.
    linhasAtuais = Le_Linhas(*consulta);
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum acesso foi encontrado."), QStringLiteral("AUDITORIA DOS ACESSOS NO SISTEMA"),
            MsgErro);
        return std::nullopt;
    }
    // Comes after the empty check, so a search that finds nothing is not recorded as an issued
    // report. If the recording fails, no report comes out.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE AUDITORIA DO SISTEMA")))
        return std::nullopt;
    DadosLayout dados;
    dados.rotulos = Titulos_Auditoria(f);
    // The layout reads this key by the same spelling to switch grouping on, and the query was
    // sorted from the same snapshot f.
    dados.opcoes.insert(QStringLiteral("agruparPorUsuario"), f.agruparPorUsuario);
    return dados;
}

email::PedidoEmailRelatorio TF_Auditor::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.arquivo = arquivo;
    pedido.descricao = periodo(C_DataIni, C_DataFim);
    return pedido;
}

} // namespace pellurix::relatorios
