#pragma once

#include "shared/core/Decimal.h"

#include <QChar>
#include <QString>
#include <QVariant>
#include <optional>

// What the two XML writers (the generic writer and the document-model writer) share: the written form of
// a field value by its kind, the checks of size and occurrence, the alert line and the CNPJ/CPF choice.
namespace pellurix::dfe::campo {

enum class Forma {
    Texto,
    TextoBruto,
    NumeroTexto,
    Digitos,
    Inteiro,
    Inteiro64,
    Decimal,
    Data,
    DataHora,
    Hora,
    DataCompacta,
    HoraCompacta,
    DataBR,
    DataHoraCompacta,
    Logico,
    Nenhuma
};

struct Regras {
    QChar decimalChar = QLatin1Char('.');
    bool suprimirDecimais = false;
};

struct Formatado {
    QString texto;
    bool vazio = false;
    bool digitosInvalidos = false; // Forma::Digitos with anything but 0-9 (an empty text included)
};

// The written text of the value and whether it counts as not informed. Decimal kinds grow the sizes by
// one for the separator unless decimals are suppressed. A date or time kind given anything but a
// date or time raises EDfxDFeException.
Formatado formatar(
    Forma forma, int casas, const QVariant& valor, int ocorrencias, int& minimo, int& maximo, const Regras& regras);

// "Nenhum valor informado", "Tamanho menor ..." or "Tamanho maior ...", with " [value]" after a size
// message; empty when the field passes. The document-model writer lets a one-character text pass the
// minimum (menorSoAcimaDeUm).
QString mensagemDeTamanho(
    const Formatado& f, const QVariant& valor, int minimo, int maximo, int ocorrencias, bool menorSoAcimaDeUm);

// The alert line from the template; without a tag path the "%TAGNIVEL%" placeholder stays as it is.
// Empty when the message is blank.
QString linhaDeAlerta(const QString& formato, const std::optional<QString>& tagNivel, const QString& id,
    const QString& tag, const QString& descricao, const QString& mensagem);

// The element a CNPJ/CPF number becomes and the alerts it owes.
struct CNPJCPF {
    bool cnpj = true;
    QString numero;
    bool documentoInvalido = false; // "Conteúdo inválido" on the CNPJ or CPF element
    bool tamanhoInvalido = false; // "Conteúdo inválido" on "CNPJ-CPF": neither 0, 11 nor 14 characters
};
CNPJCPF prepararCNPJCPF(const QString& valor, bool obrigatorio, bool preencherZeros);

QString variantComoTexto(const QVariant& valor);
// A number read from XML: "." or "," as separator, only the last of several counting; 0 when not a number.
Decimal decimalDeTexto(const QString& texto);
bool dataVazia(const QDate& data);

} // namespace pellurix::dfe::campo
