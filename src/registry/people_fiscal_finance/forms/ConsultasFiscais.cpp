/*
 * Defines two look-up forms, for ICMS rates and for natures of operation, and registers them
 * together with the CFOP look-up. A definition function supplies each form's select, columns and
 * labels to the base class, and the buscar overrides turn the typed text into a search step that
 * executarPasso carries out. Filtrar goes further: it replaces the select and then searches within
 * the new rows.
 */
#include "registry/people_fiscal_finance/forms/ConsultasFiscais.h"

#include "registry/people_fiscal_finance/forms/TF_Cons_NatOper.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/core/Sessao.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
DefinicaoConsultaCadastro definicaoAliquotas()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_AliqICMS");
    d.titulo = QStringLiteral("Consultar Aliquotas de ICMS (F_Cons_AliqICMS)");
    d.sql = QStringLiteral("select * from ALIQ_ICMS where CODIGO is not null and CODIGO_FILIAL = ? order by UF");
    // Fills the "?" of the select. The branch is read when this function is called, not when the
    // definition is built.
    d.valores = [] { return QVariantList { sessao().iCodigoFilial }; };
    d.colunas
        = { { QStringLiteral("CODIGO"), QStringLiteral(u"Código") }, { QStringLiteral("UF"), QStringLiteral("UF") },
              { QStringLiteral("ALIQUOTA_CONTRIB"), QStringLiteral(u"Alíq. Contribuinte") },
              { QStringLiteral("ALIQUOTA_NAO_CONTRIB"), QStringLiteral(u"Alíq. Não Contribuinte") },
              { QStringLiteral("ALIQUOTA_FCP"), QStringLiteral(u"Alíq. FCP") } };
    d.prefixo = QStringLiteral("TabAliq_ICMSCons");
    d.pacote = 0;
    return d;
}

DefinicaoConsultaCadastro definicaoNaturezas()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_NatOperacao");
    d.titulo = QStringLiteral(u"Consulta de Natureza de Operação (F_Cons_NatOperacao)");
    d.sql = QStringLiteral("SELECT * FROM NAT_OPERACAO_NOVA where DISPONIVEL_PARA_CRIAR_NOVO = 'NAO' ORDER BY CODIGO");
    d.colunas = { { QStringLiteral("CODIGO"), QStringLiteral(u"Código") },
        { QStringLiteral("DESCRICAO"), QStringLiteral(u"Descrição") },
        { QStringLiteral("FINALIDADE"), QStringLiteral("Finalidade") } };
    d.prefixo = QStringLiteral("TabNatOperacao");
    d.rotuloBusca = QStringLiteral(u"&Consultar por Código ou Descrição Parcial");
    d.enterSimples = true;
    d.semCtrlF = true;
    d.pacote = 0;
    return d;
}
} // namespace

TF_Cons_AliqICMS::TF_Cons_AliqICMS(QWidget* pai)
    : TF_ConsultaCadastro(definicaoAliquotas(), pai)
{
}

void TF_Cons_AliqICMS::buscar(bool)
{
    const QString texto = Edit_Consultar_Grid->text();
    if (texto.isEmpty())
        return;
    PassoBusca passo;
    passo.tipo = PassoBusca::Localizar;
    // The kind of text picks the column: "12" is looked for at the start of CODIGO, "SP" at the
    // start of UF.
    passo.tentativas = { Localizacao {
        Texto_Inteiro(texto) ? QStringLiteral("CODIGO") : QStringLiteral("UF"), Comparacao::Comeca, texto } };
    executarPasso(passo);
}

TF_Cons_NatOperacao::TF_Cons_NatOperacao(QWidget* pai)
    : TF_ConsultaCadastro(definicaoNaturezas(), pai)
{
    auto* filtrar = new QPushButton(QStringLiteral("F12 - Filtrar"), this);
    filtrar->setObjectName(QStringLiteral("btFiltrar"));
    // A click on the button leaves the keyboard focus where it was, so typing can go on in the
    // search field.
    filtrar->setFocusPolicy(Qt::NoFocus);
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_NatOperacao::Filtrar);
    corpo()->addWidget(filtrar, 0, Qt::AlignLeft);
}

void TF_Cons_NatOperacao::buscar(bool)
{
    const QString texto = Edit_Consultar_Grid->text();
    // One or two characters do not move the grid: "51" is ignored, "510" is searched.
    if (texto.size() <= 2)
        return;
    PassoBusca passo;
    passo.tipo = PassoBusca::Localizar;
    // The code is tried before the description. Only the description attempt uses upper case.
    passo.tentativas = { Localizacao { QStringLiteral("CODIGO"), Comparacao::Comeca, texto },
        Localizacao { QStringLiteral("DESCRICAO"), Comparacao::Comeca, texto.toUpper() } };
    executarPasso(passo);
}

void TF_Cons_NatOperacao::Filtrar()
{
    const QString texto = Edit_Consultar_Grid->text().trimmed();
    PassoBusca passo;
    passo.tipo = PassoBusca::Consultar;
    // This select has no DISPONIVEL_PARA_CRIAR_NOVO condition, unlike the one the form starts
    // with. A blank text adds no condition either and so lists the whole table.
    passo.sql = QStringLiteral("SELECT * FROM NAT_OPERACAO_NOVA ");
    if (!texto.isEmpty()) {
        passo.sql += QStringLiteral(" WHERE CODIGO LIKE ? ESCAPE '\\' OR (DESCRICAO LIKE ? ESCAPE '\\') ");
        const QString padrao = QStringLiteral("%") + Escapa_Like(texto) + QStringLiteral("%");
        // One value for each "?" above: the same pattern serves code and description.
        passo.valores = { padrao, padrao };
    }
    passo.sql += QStringLiteral(" ORDER BY CODIGO ");
    executarPasso(passo);
    // The rows have changed, so the normal search runs again on them; a text of one or two
    // characters leaves the position alone.
    buscar(true);
}

bool TF_Cons_NatOperacao::teclasProprias(QKeyEvent* evento)
{
    // Returning true marks F12 as handled; other keys go on to the base class.
    if (evento->key() == Qt::Key_F12) {
        Filtrar();
        return true;
    }
    return TF_ConsultaCadastro::teclasProprias(evento);
}

// Each form is registered under its class name with a factory that makes a new instance at every
// call.
void registrarConsultasFiscais()
{
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_AliqICMS"), [] { return std::make_unique<TF_Cons_AliqICMS>(); });
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_NatOperacao"), [] { return std::make_unique<TF_Cons_NatOperacao>(); });
    registrarFormularioConsulta(QStringLiteral("TF_Cons_NatOper"), [] { return std::make_unique<TF_Cons_NatOper>(); });
}

} // namespace pellurix
