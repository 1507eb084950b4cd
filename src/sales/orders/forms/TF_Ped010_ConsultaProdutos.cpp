// The order screen's product look-up (F3): created once, kept between items while "Manter" is ticked so that
// its search and position survive, with the products taken into the order marked in its list.
#include "sales/orders/ConfigEntradaItens.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pellurix {

namespace {
// The value is read through its text, so a null or non-numeric field counts as zero instead of
// failing. Unlike a typed amount, no separator is swapped here: the text must already be in the
// form that Decimal::parse accepts.
Decimal decimalDe(const QVariant& valor)
{
    return Decimal::parse(valor.toString().trimmed()).value_or(Decimal());
}
} // namespace

QCheckBox* TF_Ped010_Dados_Entra::criaManterConsulta(QWidget* pai)
{
    cbMantemConsulta = new QCheckBox(QStringLiteral("Manter"), pai);
    cbMantemConsulta->setObjectName(QStringLiteral("cbMantemConsulta"));
    cbMantemConsulta->setToolTip(QStringLiteral("Marque para manter a última consulta realizada"));
    cbMantemConsulta->setFocusPolicy(Qt::NoFocus);
    connect(cbMantemConsulta, &QCheckBox::clicked, this, &TF_Ped010_Dados_Entra::cbMantemConsultaClick);
    return cbMantemConsulta;
}

void TF_Ped010_Dados_Entra::leManterConsulta()
{
    bool manter = true;
    try {
        manter = Le_Mantem_Consulta_Produtos();
    } catch (const Erro&) {
        // An unreadable workstation INI leaves the option as a missing key does.
    }
    // setChecked does not emit clicked, so showing the stored option does not run
    // cbMantemConsultaClick and nothing is written back.
    cbMantemConsulta->setChecked(manter);
}

void TF_Ped010_Dados_Entra::cbMantemConsultaClick()
{
    try {
        Grava_Mantem_Consulta_Produtos(cbMantemConsulta->isChecked());
    } catch (const Erro& e) {
        // A failed write is only reported: the box keeps its new state, and the steps below follow
        // that state.
        ExibeMsg(e.mensagem(), QStringLiteral("ARQUIVO DE PARAMETRIZAÇAO"), MsgErro);
    }
    focar(C_CodigoItem);
    if (!cbMantemConsulta->isChecked())
        liberaConsultaProdutos();
}

void TF_Ped010_Dados_Entra::liberaConsultaProdutos()
{
    m_consultaProdutos.reset();
    // A new look-up is created from this list, so it is emptied together with the old one;
    // otherwise the products already taken would be handed on to the next look-up.
    m_itens.listas().lstProdutosRetirados.clear();
}

std::optional<EscolhaProduto> TF_Ped010_Dados_Entra::consultarProduto()
{
    // Read once, so that the value given to the look-up and the decision to free it at the end
    // agree.
    const bool manter = cbMantemConsulta->isChecked();
    if (!m_consultaProdutos)
        m_consultaProdutos = Cria_Consulta_Produtos_Mantida(m_itens.listas().lstProdutosRetirados);
    if (!m_consultaProdutos) {
        ExibeMsg(QStringLiteral("A consulta TF_Cons_Produtos_PC não está disponível nesta instalação."),
            QStringLiteral("CONSULTA"), MsgErro);
        return std::nullopt;
    }
    m_consultaProdutos->ajustar({ { QStringLiteral("Tag"), 99 }, { QStringLiteral("bMantemConsulta"), manter } });
    std::optional<EscolhaProduto> escolha;
    if (m_consultaProdutos->executar() == ResultadoOK) {
        const ConsultaProdutosMantida& consulta = *m_consultaProdutos;
        EscolhaProduto e;
        e.codigo = consulta.campo(QStringLiteral("TabProdutosConsCODIGO")).toString().trimmed();
        e.grupoProduto = consulta.campo(QStringLiteral("TabProdutosConsCODIGO_GRUPO")).toInt();
        if (consulta.precosVisiveis()) {
            e.grupoPreco = consulta.campo(QStringLiteral("TabPrecoGRUPO_DE_PRECO")).toInt();
            e.precoVenda = decimalDe(consulta.campo(QStringLiteral("TabPrecoPRECO_VENDA")));
        }
        // An accepted dialog without a product code counts as no choice, the same result as a
        // cancelled one.
        if (!e.codigo.isEmpty())
            escolha = e;
    }
    // Freed only after the fields were copied into e, because they are read from the object that
    // this call destroys.
    if (!manter)
        liberaConsultaProdutos();
    return escolha;
}

void TF_Ped010_Dados_Entra::produtoGravado(const QString& codigo)
{
    if (cbMantemConsulta->isChecked() && m_consultaProdutos)
        m_consultaProdutos->marcarProduto(codigo);
}

bool TF_Ped010_Dados_Entra::consultaMantida() const
{
    return cbMantemConsulta->isChecked() && m_consultaProdutos && m_consultaProdutos->temLinhas();
}

} // namespace pellurix
