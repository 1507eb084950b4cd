#pragma once

#include "shared/cadastro/Cadastro.h"

// A register's field in one line of its declaration: column and control in ASCII, the caption as written.
namespace pellurix::cadastro {

inline CampoCadastro campo(const char* coluna, const char* controle, const char* rotulo, TipoCampo tipo, int tamanho,
    const QStringList& opcoes = {})
{
    return CampoCadastro { QString::fromLatin1(coluna), QString::fromLatin1(controle), QString::fromUtf8(rotulo), tipo,
        tamanho, {}, opcoes };
}

} // namespace pellurix::cadastro
