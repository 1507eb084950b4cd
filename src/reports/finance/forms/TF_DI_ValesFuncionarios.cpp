/*
 * Lets the user choose settled or open vouchers, an emission period and a range of employees, and
 * supplies the rows and heading texts of the report. The constructor sets the defaults; atualiza()
 * then works from one copy of the filters, which feeds the query first and the headings last. Rows
 * are kept in linhasAtuais, and a refused query, an empty result or a failed audit ends the run
 * with nullopt.
 */
#include "reports/finance/forms/TF_DI_ValesFuncionarios.h"

#include "platform/Relogio.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace pellurix::relatorios {

using financeiro::novoBotao;
using financeiro::novoEdit;

TF_DI_ValesFuncionarios::TF_DI_ValesFuncionarios(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_ValesFuncionarios"),
        QStringLiteral("Vales de funcionários (F_DI_ValesFuncionarios)"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    // The position counts, not the number in the text: index 0 is settled and index 1 is open, as
    // filtro() tests.
    C_Tipo = new GrupoOpcoes(QStringLiteral("C_Tipo"), QStringLiteral(" Tipo "),
        { QStringLiteral("0&1 - Vales baixados"), QStringLiteral("0&2 - Vales abertos") }, this);
    // Starts on the open vouchers.
    C_Tipo->escolhe(1);
    filtros->addWidget(C_Tipo, 0, 0, 1, 2);
    auto* intervalo = new QGroupBox(QStringLiteral(" Intervalo de datas de emissão"), this);
    auto* grade = new QGridLayout(intervalo);
    C_DataIni = financeiro::novaData("C_DataIni", intervalo, QStringLiteral("99/99/9999;_"));
    C_DataFim = financeiro::novaData("C_DataFim", intervalo, QStringLiteral("99/99/9999;_"));
    grade->addWidget(new QLabel(QStringLiteral("Data inicial"), intervalo), 0, 0);
    grade->addWidget(C_DataIni, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), intervalo), 0, 2);
    grade->addWidget(C_DataFim, 0, 3);
    filtros->addWidget(intervalo, 0, 2, 1, 6);
    // Both dates are always enabled here, so each is validated on Enter without exception.
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return Valida_Data(data->text(), false); });

    C_TecIni = novoEdit("C_TecIni", this);
    C_TecFim = novoEdit("C_TecFim", this);
    C_TecNomeIni = novoEdit("C_TecNomeIni", this);
    C_TecNomeFim = novoEdit("C_TecNomeFim", this);
    adicionaSeletor(1, 0, QStringLiteral("Funcionario inicial"), C_TecIni, C_TecNomeIni, novoBotao("BtnTecIni", this),
        financeiro::seletorFuncionario());
    adicionaSeletor(1, 4, QStringLiteral("Funcionario final"), C_TecFim, C_TecNomeFim, novoBotao("BtnTecFim", this),
        financeiro::seletorFuncionario());
    // Needs the four employee fields created above.
    preencheFaixa(C_TecIni, C_TecNomeIni, C_TecFim, C_TecNomeFim, financeiro::seletorFuncionario());
    // The clock is read once, so both ends of the period come from the same day even around
    // midnight. With 10/03/2026 as today, the range runs from 08/02/26 to 10/03/26.
    const QDate hoje = plataforma::agora().date();
    C_DataIni->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yy")));
    C_DataFim->setText(hoje.toString(QStringLiteral("dd/MM/yy")));

    listaLayouts(QStringLiteral("Vales"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exp. Excel"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar"));
}

FiltroVales TF_DI_ValesFuncionarios::filtro() const
{
    FiltroVales f;
    // Any index other than 0 counts as open.
    f.baixados = C_Tipo->indice() == 0;
    f.dataInicial = C_DataIni->text();
    f.dataFinal = C_DataFim->text();
    f.funcionarioInicial = C_TecIni->text();
    f.funcionarioFinal = C_TecFim->text();
    f.nomeInicial = C_TecNomeIni->text();
    f.nomeFinal = C_TecNomeFim->text();
    return f;
}

std::optional<DadosLayout> TF_DI_ValesFuncionarios::atualiza(SaidaRelatorio)
{
    // The same copy serves the query and the headings, so the title and period printed describe
    // the rows that were read.
    const FiltroVales f = filtro();
    const auto consulta = Consulta_Vales(f);
    if (!consulta) {
        C_DataIni->setFocus();
        return std::nullopt;
    }
    // Overwrites the earlier rows even when the new result is empty.
    linhasAtuais = Le_Linhas(*consulta);
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum vale foi encontrado."), QStringLiteral("VALES DE FUNCIONÁRIO"), MsgErro);
        return std::nullopt;
    }
    // Only a result with rows reaches the audit, and a failed audit cancels the output.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE VALES DE FUNCIONÁRIOS")))
        return std::nullopt;
    DadosLayout dados;
    // Label texts are stored by label name, so the keys C_Titulo and C_Periodo must keep the names
    // the layout uses.
    dados.rotulos.insert(QStringLiteral("C_Titulo"), Titulo_Vales(f));
    dados.rotulos.insert(QStringLiteral("C_Periodo"), Periodo_Vales(f));
    return dados;
}

} // namespace pellurix::relatorios
