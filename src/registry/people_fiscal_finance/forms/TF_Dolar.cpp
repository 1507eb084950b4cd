/*
 * Keeps the register of dollar quotations and the period look-up that picks one of them. The
 * register bypasses the base form's save, cancel, delete and consult steps and calls the quotation
 * functions itself. Its screen is reset or filled through carregar, which keeps m_chave, the
 * fields and the form's state in step.
 */
#include "registry/people_fiscal_finance/forms/TF_Dolar.h"

#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/CotacaoDolar.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/numeros/FormatoNumero.h"

#include <QDateEdit>
#include <QToolButton>

namespace pellurix {

namespace {

using cadastro::campo;

DefinicaoCadastro definicaoDolar()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Dolar");
    d.formulario = QStringLiteral("F_Dolar");
    d.titulo = QStringLiteral("Cadastro de cotação dolar (F_Dolar)");
    d.tabela = QStringLiteral("DOLAR");
    d.colunaChave = QStringLiteral("CHAVE");
    d.regraChave = RegraChave::Gerador;
    d.chave = campo("CHAVE", "C_Chave", "Chave", TipoCampo::Inteiro, 10);
    d.chaveOculta = true;
    d.campos = { campo("DATA", "C_Data", "Data", TipoCampo::Data, 10),
        campo("COTACAO", "C_Cotacao", "Cotação", TipoCampo::Decimal, 15) };
    d.prefixoDireitos = QStringLiteral("GDO");
    return d;
}

QString dataTextoDolar(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TF_Dolar::TF_Dolar(QWidget* pai)
    : TF_CadastroPadrao(definicaoDolar(), pai)
{
    BtnEditar->hide();
    carregar(0);
}

// Zero, a negative key or a key with no row all end the same way: blank fields, m_chave at 0 and
// the idle state. Deletion relies on this, since it refuses to run when m_chave is 0.
void TF_Dolar::carregar(qint64 chave)
{
    LimpaCampos();
    const std::optional<CotacaoDolar> c = chave > 0 ? Le_Cotacao_Dolar(chave) : std::nullopt;
    m_chave = c ? chave : 0;
    if (c) {
        definirTexto(QStringLiteral("C_Data"), dataTextoDolar(c->data));
        definirTexto(QStringLiteral("C_Cotacao"), formatarComMascara(c->cotacao, QStringLiteral(",0.0000")));
    }
    definirEstado(c ? EstadoCadastro::Navegando : EstadoCadastro::Ocioso);
    HabilitaEdit(QStringLiteral("D"));
}

void TF_Dolar::BtnNovoClick()
{
    if (!direito(ComandoCadastro::Novo))
        return;
    m_chave = 0;
    TF_CadastroPadrao::BtnNovoClick();
    // The starting values go in after the base step, so that nothing it does to the fields can
    // overwrite them.
    definirTexto(QStringLiteral("C_Cotacao"), QStringLiteral("0,00"));
    definirTexto(QStringLiteral("C_Data"), dataTextoDolar(plataforma::hoje()));
    focarNoInicio(QStringLiteral("C_Data"));
}

void TF_Dolar::BtnGravarClick()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    const ResultadoCotacao r = Grava_Cotacao_Dolar(texto(QStringLiteral("C_Data")), texto(QStringLiteral("C_Cotacao")));
    // A key of zero or less means nothing was saved. The screen stays in editing with the typed
    // values, and focus goes to the field named in the reply; a name other than "DATA" leads to
    // C_Cotacao.
    if (r.chave <= 0) {
        if (!r.campo.isEmpty())
            focarNoInicio(r.campo == QLatin1String("DATA") ? QStringLiteral("C_Data") : QStringLiteral("C_Cotacao"));
        return;
    }
    carregar(0);
}

void TF_Dolar::BtnCancelarClick()
{
    carregar(0);
}

void TF_Dolar::BtnExcluirClick()
{
    if (m_chave <= 0 || !direito(ComandoCadastro::Excluir))
        return;
    if (Exclui_Cotacao_Dolar(m_chave))
        carregar(0);
}

void TF_Dolar::BtnConsultarClick()
{
    if (!direito(ComandoCadastro::Consultar))
        return;
    TF_Cons_Dolar consulta(this);
    if (consulta.exec() == QDialog::Accepted)
        carregar(consulta.chaveEscolhida());
}

TF_Cons_Dolar::TF_Cons_Dolar(QWidget* pai)
    : TF_ConsultaPeriodo(QStringLiteral("F_Cons_Dolar"), QStringLiteral("Consultar dolar"), QStringLiteral("Consultar"),
        { QStringLiteral("Data"), QStringLiteral("Cotação dolar") }, pai)
{
    // The dates must be set before Pesquisar so that the first listing covers them: opened on 31
    // March, it starts at 1 March.
    C_DataIni->setDate(plataforma::hoje().addDays(-30));
    C_DataFim->setDate(plataforma::hoje());
    Pesquisar();
    C_DataIni->setFocus();
}

// Each row carries its key beside the texts, which must follow the order of the column headings
// given to the constructor.
QList<TF_ConsultaPeriodo::Linha> TF_Cons_Dolar::linhas(const QDate& de, const QDate& ate) const
{
    QList<Linha> linhas;
    for (const CotacaoDolar& c : Consulta_Cotacoes_Dolar(de, ate))
        linhas << Linha { c.chave,
            { c.data.toString(QStringLiteral("dd/MM/yy")), formatarComMascara(c.cotacao, QStringLiteral(",0.0000")) },
            {} };
    return linhas;
}

} // namespace pellurix
