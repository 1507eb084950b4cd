#include "reports/fiscal/forms/ApoioTelasNotas.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Espera.h"
#include "shared/forms/TF_TEFAguarde.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QLineEdit>

namespace pellurix::relatorios {

void ProgressoNaJanela::abrir(const QString& texto, int maximo)
{
    m_texto = texto;
    Mostra_TEFAguardeProgres(texto, maximo);
}

void ProgressoNaJanela::atualizar(const QString& texto, int posicao)
{
    if (!texto.isEmpty())
        m_texto = texto;
    Atualiza_TEFAguardeProgres(m_texto, posicao);
}

bool ProgressoNaJanela::cancelado()
{
    return F_TEFAguardeProgres() && F_TEFAguardeProgres()->Cancelado;
}

void ProgressoNaJanela::fechar()
{
    Fecha_TEFAguardeProgres();
}

void Sai_Do_Cliente_CpfCnpj(QLineEdit* documento, QLineEdit* nome)
{
    documento->setText(Somente_Digitos(documento->text()));
    if (documento->text().isEmpty()) {
        nome->clear();
        return;
    }
    nome->setText(MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CGC_CPF"),
        Mascara_CNPJ_CPF(documento->text()), QStringLiteral("NOME")));
    if (nome->text().isEmpty()) {
        ExibeMsg(QStringLiteral("Não foi encontrado cliente com o CPF/CNPJ informado. Verifique."),
            QStringLiteral("CLIENTE NÃO ENCONTRADO"), MsgInformacao);
        documento->setFocus();
    }
}

void Escolhe_Cliente_CpfCnpj(QLineEdit* documento, QLineEdit* nome)
{
    const int codigo = Consulta_Cliente(nullptr, nullptr, 0);
    if (codigo <= 0)
        return;
    documento->setText(Somente_Digitos(MostraCampo_Txt(
        QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), QString::number(codigo), QStringLiteral("CGC_CPF"))));
    Sai_Do_Cliente_CpfCnpj(documento, nome);
}

bool Aplica_Filtro_Cliente(const QString& clienteDigitado, QString& filtro, const std::function<bool()>& haNotasDoFiltro)
{
    const QString cliente = QString(clienteDigitado).remove(QLatin1Char(' '));
    if (cliente.isEmpty())
        return true;
    filtro = cliente;
    if (haNotasDoFiltro())
        return true;
    if (ExibeMsg(QStringLiteral("Não foi encontrado registros com esse cliente!|Deseja imprimir relatório sem esse "
                                "cliente?"),
            QStringLiteral("RELATÓRIOS"), MsgPergunta)
        == RespSim) {
        filtro.clear();
        return true;
    }
    return false;
}

QString Titulo_Empresa_Notas(const QString& filial, const QString& inicial, const QString& final)
{
    return filial + QStringLiteral(" - ")
        + Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME"), filial.trimmed(), false)
        + QStringLiteral(" / Período : ") + inicial + QStringLiteral(" á ") + final;
}

} // namespace pellurix::relatorios
